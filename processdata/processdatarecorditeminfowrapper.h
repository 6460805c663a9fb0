#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVector>

#include <deque>

namespace QtCharts {
class QAbstractSeries;
}

class ProcessDataInfoT;
class ProcessDataRecordItemInfoT;
class RecordItemWrapper;

// One shown value of process data: the record item's live value with its display scaling, the
// points recorded over the chart window, and the chart's axis ranges.
class ProcessDataRecordItemInfoWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ getId CONSTANT)
    Q_PROPERTY(bool isOutput READ isOutput CONSTANT)
    Q_PROPERTY(QVariant value READ getValue NOTIFY valueChanged)
    Q_PROPERTY(QVariant valueOut READ getValue WRITE setValueOut NOTIFY valueChanged)
    Q_PROPERTY(QString unit READ getUnit CONSTANT)
    Q_PROPERTY(int digits READ getDigits CONSTANT)
    Q_PROPERTY(bool isBoolean READ isBoolean CONSTANT)
    Q_PROPERTY(double lowLimit READ getLowLimit CONSTANT)
    Q_PROPERTY(double highLimit READ getHighLimit CONSTANT)
    Q_PROPERTY(double lowYaxisLimit READ getLowYaxisLimit CONSTANT)
    Q_PROPERTY(double highYaxisLimit READ getHighYaxisLimit CONSTANT)
    Q_PROPERTY(QDateTime minX READ getMinX WRITE setMinX NOTIFY minXChanged)
    Q_PROPERTY(QDateTime maxX READ getMaxX WRITE setMaxX NOTIFY maxXChanged)
    Q_PROPERTY(double minY READ getMinY WRITE setMinY NOTIFY minYChanged)
    Q_PROPERTY(double maxY READ getMaxY WRITE setMaxY NOTIFY maxYChanged)
    Q_PROPERTY(bool isOutOfRange READ isOutOfRange NOTIFY valueChanged)
    Q_PROPERTY(QString singleValue READ getSingleValue NOTIFY valueChanged)
    // Read by the chart when it needs to know; it does not bind to it.
    Q_PROPERTY(bool isChartRunning READ isChartRunning CONSTANT)

public:
    // One recorded value: the time in ms since the frame before, and the scaled value (NaN
    // where the item had no value).
    struct Point
    {
        qint64 interval;
        double value;
    };

    // The record item belongs to the process data wrapper and must outlive the info.
    ProcessDataRecordItemInfoWrapper(const ProcessDataRecordItemInfoT *info,
                                     RecordItemWrapper *item, bool isOutput,
                                     QObject *parent = nullptr);
    // The value of process data of a simple datatype, shown as its ProcessDataInfo says.
    ProcessDataRecordItemInfoWrapper(const ProcessDataInfoT *info, RecordItemWrapper *item,
                                     bool isOutput, QObject *parent = nullptr);

    QString getId() const;
    bool isOutput() const { return m_isOutput; }
    QVariant getValue() const;
    void setValueOut(const QVariant &value);
    QString getUnit() const { return m_unit; }
    int getDigits() const { return m_digits; }
    bool hasDigits() const { return m_hasDigits; }
    double getGradient() const { return m_gradient; }
    bool isBoolean() const;
    double getLowLimit() const;
    double getHighLimit() const;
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
    bool isOutOfRange() const;
    QString getSingleValue() const;
    bool isChartRunning() const { return m_running; }

    RecordItemWrapper *getRecordItem() const { return m_item; }
    qint64 getWindowLength() const { return m_windowLength; }
    // The kept points with x as the time since the oldest one, in ms.
    QVector<QPointF> getChartPoints() const;
    int getPointCount() const { return int(m_points.size()); }

    // Drops the recorded points.
    void clear();

    Q_INVOKABLE void updateSeries(QtCharts::QAbstractSeries *series) const;
    Q_INVOKABLE void updateCursor(QtCharts::QAbstractSeries *cursorLine, double cursorXpos,
                                  bool visible) const;
    Q_INVOKABLE QPointF findCursorPosition(QtCharts::QAbstractSeries *valueSeries,
                                           double cursorXpos, bool interpolation) const;
    Q_INVOKABLE QPointF findCursorPosition(QtCharts::QAbstractSeries *valueSeries,
                                           double cursorXpos) const;

    // The cursor value on points sorted by x: (x, lowYaxisLimit) when there is none.
    QPointF cursorPosition(const QVector<QPointF> &points, double cursorXpos,
                           bool interpolation) const;

public slots:
    void onRunningChanged(bool running);
    void onValueChanged();

signals:
    void valueChanged();
    void chartChanged();
    void minXChanged();
    void maxXChanged();
    void minYChanged();
    void maxYChanged();

private:
    ProcessDataRecordItemInfoWrapper(const QString &gradient, const QString &unitCode,
                                     const QString &displayFormat, RecordItemWrapper *item,
                                     bool isOutput, QObject *parent);
    void record();

    RecordItemWrapper *m_item;
    bool m_isOutput;
    std::deque<Point> m_points;
    qint64 m_windowSum = 0;
    qint64 m_windowLength = 0;
    bool m_running = false;
    QElapsedTimer m_chartTimer;
    QElapsedTimer m_valueTimer;
    double m_minY = 0.0;
    double m_maxY = 1.0;
    QDateTime m_minX;
    QDateTime m_maxX;
    double m_gradient = 1.0;
    QString m_unit;
    int m_digits = 0;
    bool m_hasDigits = false;
};
