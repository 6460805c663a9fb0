#pragma once

#include "variables/recorditemwrapper.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <deque>

namespace QtCharts {
class QAbstractSeries;
}

class ProcessDataInfoT;
class ProcessDataRecordItemInfoT;

// One shown value of process data: the record item's live value with its display scaling, the
// points of the chart window, and the chart's axis ranges.
class ProcessDataRecordItemInfoWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ getId CONSTANT)
    Q_PROPERTY(bool isOutput READ isOutput CONSTANT)
    // What the datatype is shown and set as: "boolean", "number", "string", "octets", or
    // "none" for a datatype without values.
    Q_PROPERTY(QString kind READ getKind CONSTANT)
    Q_PROPERTY(QVariant value READ getValue NOTIFY valueChanged)
    Q_PROPERTY(QVariant valueOut READ getValue WRITE setValueOut NOTIFY valueChanged)
    // Strings as they are, octet strings as hexadecimal octets; empty for other kinds.
    Q_PROPERTY(QString valueText READ getValueText NOTIFY valueChanged)
    Q_PROPERTY(QString unit READ getUnit CONSTANT)
    Q_PROPERTY(int digits READ getDigits CONSTANT)
    // A Float32 without a display format: shown with the decimals its digits need.
    Q_PROPERTY(bool significantDecimals READ hasSignificantDecimals CONSTANT)
    Q_PROPERTY(bool isBoolean READ isBoolean CONSTANT)
    Q_PROPERTY(double lowLimit READ getLowLimit CONSTANT)
    Q_PROPERTY(double highLimit READ getHighLimit CONSTANT)
    // The single values in document order, each {value: number shown, textId: name}.
    Q_PROPERTY(QVariantList singleValues READ getSingleValues CONSTANT)
    // The octets of a string or octet string.
    Q_PROPERTY(int maxLength READ getMaxLength CONSTANT)
    Q_PROPERTY(double lowYaxisLimit READ getLowYaxisLimit CONSTANT)
    Q_PROPERTY(double highYaxisLimit READ getHighYaxisLimit CONSTANT)
    Q_PROPERTY(QDateTime minX READ getMinX WRITE setMinX NOTIFY minXChanged)
    Q_PROPERTY(QDateTime maxX READ getMaxX WRITE setMaxX NOTIFY maxXChanged)
    Q_PROPERTY(double minY READ getMinY WRITE setMinY NOTIFY minYChanged)
    Q_PROPERTY(double maxY READ getMaxY WRITE setMaxY NOTIFY maxYChanged)
    // The Y range follows the points in the window (on for numbers until limits are typed).
    Q_PROPERTY(bool autoYRange READ isAutoYRange WRITE setAutoYRange NOTIFY autoYRangeChanged)
    Q_PROPERTY(bool isOutOfRange READ isOutOfRange NOTIFY valueChanged)
    Q_PROPERTY(QString singleValue READ getSingleValue NOTIFY valueChanged)
    // Read by the chart when it needs to know; it does not bind to it.
    Q_PROPERTY(bool isChartRunning READ isChartRunning CONSTANT)

public:
    // The chart window until the chart sets its own.
    static constexpr qint64 DefaultWindowMs = 30000;
    // Numeric values refresh the live display at most this often; Boolean ones follow every
    // frame.
    static constexpr qint64 ValueIntervalMs = 150;

    // One point of the chart window: ms since the recording's start, and the scaled value
    // (NaN where the item had no number).
    struct Point
    {
        double timeMs;
        double value;
    };

    // The record item belongs to the process data wrapper and must outlive the info.
    ProcessDataRecordItemInfoWrapper(const ProcessDataRecordItemInfoT *info,
                                     RecordItemWrapper *item, bool isOutput,
                                     QObject *parent = nullptr);
    // The value of process data of a simple datatype, shown as its ProcessDataInfo says.
    ProcessDataRecordItemInfoWrapper(const ProcessDataInfoT *info, RecordItemWrapper *item,
                                     bool isOutput, QObject *parent = nullptr);
    // A record item that no reference of the user interface describes: unscaled, without unit.
    ProcessDataRecordItemInfoWrapper(RecordItemWrapper *item, bool isOutput,
                                     QObject *parent = nullptr);

    QString getId() const;
    bool isOutput() const { return m_isOutput; }
    QString getKind() const;
    QVariant getValue() const;
    // Output items only: a number is divided by the gradient and rounded to the item's
    // integers, a text becomes a string or (hexadecimal octets) an octet string. A value the
    // item does not accept (outside its range and single values, too long, not hexadecimal)
    // is refused with a warning, and the views show the value as it was.
    void setValueOut(const QVariant &value);
    QString getValueText() const;
    // The value as a recording writes it.
    QString getRecordedText() const;
    QString getUnit() const { return m_unit; }
    int getDigits() const { return m_digits; }
    bool hasDigits() const { return m_hasDigits; }
    bool hasSignificantDecimals() const;
    double getGradient() const { return m_gradient; }
    bool isBoolean() const;
    double getLowLimit() const;
    double getHighLimit() const;
    QVariantList getSingleValues() const;
    int getMaxLength() const;
    double getLowYaxisLimit() const;
    double getHighYaxisLimit() const;
    QDateTime getMinX() const { return m_minX; }
    void setMinX(const QDateTime &minX);
    QDateTime getMaxX() const { return m_maxX; }
    // Also the length of the window of kept points: maxX as ms since the epoch.
    void setMaxX(const QDateTime &maxX);
    double getMinY() const { return m_minY; }
    void setMinY(double minY);
    double getMaxY() const { return m_maxY; }
    void setMaxY(double maxY);
    bool isAutoYRange() const { return m_autoYRange; }
    void setAutoYRange(bool autoYRange);
    bool isOutOfRange() const;
    QString getSingleValue() const;
    bool isChartRunning() const { return m_running; }

    RecordItemWrapper *getRecordItem() const { return m_item; }
    qint64 getWindowLength() const { return m_windowLength; }
    // The kept points with x as the time since the oldest one, in ms.
    QVector<QPointF> getChartPoints() const;
    int getPointCount() const { return int(m_points.size()); }

    // Keeps the current value as the point at timeMs (ms since the recording's start),
    // dropping the points that fall out of the window.
    void record(double timeMs);
    // Drops the recorded points.
    void clear();

    Q_INVOKABLE void updateSeries(QtCharts::QAbstractSeries *series);
    Q_INVOKABLE void updateCursor(QtCharts::QAbstractSeries *cursorLine, double cursorXpos,
                                  bool visible) const;
    Q_INVOKABLE QPointF findCursorPosition(QtCharts::QAbstractSeries *valueSeries,
                                           double cursorXpos, bool interpolation) const;
    Q_INVOKABLE QPointF findCursorPosition(QtCharts::QAbstractSeries *valueSeries,
                                           double cursorXpos) const;

    // The cursor value on points sorted by x: (x, lowYaxisLimit) when there is none.
    QPointF cursorPosition(const QVector<QPointF> &points, double cursorXpos,
                           bool interpolation) const;

    // The record item decoded a new frame: emits valueChanged for a Boolean every time, for
    // other values once, then again when more than ValueIntervalMs of frame time passed. Timed
    // by the frames' intervals, not by the clock: reading the clock for every item of every
    // frame would cost more than decoding it. Inline, since it runs for every item of every
    // frame.
    void showNewValue()
    {
        m_sinceShownMs += m_item->getInterval();
        if (m_item->isBoolean() || !m_shown || m_sinceShownMs > ValueIntervalMs) {
            m_shown = true;
            m_sinceShownMs = 0;
            emit valueChanged();
        }
    }

public slots:
    void onRunningChanged(bool running);

signals:
    void valueChanged();
    void chartChanged();
    void minXChanged();
    void maxXChanged();
    void minYChanged();
    void maxYChanged();
    void autoYRangeChanged();

private:
    ProcessDataRecordItemInfoWrapper(const QString &gradient, const QString &unitCode,
                                     const QString &displayFormat, RecordItemWrapper *item,
                                     bool isOutput, QObject *parent);
    // The Y range of the kept points, a little wider, when the range follows them.
    void fitYRange();
    QVariant outputValue(const QVariant &value, bool *ok) const;

    RecordItemWrapper *m_item;
    bool m_isOutput;
    std::deque<Point> m_points;
    qint64 m_windowLength = 0;
    bool m_running = false;
    QElapsedTimer m_chartTimer;
    // The live value: shown once, then again when more than its interval of frame time passed.
    bool m_shown = false;
    qint64 m_sinceShownMs = 0;
    double m_minY = 0.0;
    double m_maxY = 1.0;
    bool m_autoYRange = false;
    QDateTime m_minX;
    QDateTime m_maxX;
    double m_gradient = 1.0;
    QString m_unit;
    int m_digits = 0;
    bool m_hasDigits = false;
};
