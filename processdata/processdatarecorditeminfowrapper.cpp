#include "processdata/processdatarecorditeminfowrapper.h"

#include "iodd/processdataelements.h"
#include "processdata/logcategory.h"
#include "processdata/recordingformat.h"
#include "variables/displayscaling.h"
#include "variables/recorditemwrapper.h"

#include <QDebug>
#include <QRegularExpression>
#include <QtCharts/QXYSeries>

#include <cmath>
#include <limits>

namespace {

// The chart is refilled at most this often (about twelve times a second).
constexpr qint64 chartIntervalMs = 83;

// True when the timer has not run yet or more than limit ms have passed; (re)starts it then.
bool elapsedMoreThan(QElapsedTimer &timer, qint64 limit)
{
    if (timer.isValid() && timer.elapsed() <= limit) {
        return false;
    }
    timer.start();
    return true;
}

} // namespace

ProcessDataRecordItemInfoWrapper::ProcessDataRecordItemInfoWrapper(
    const ProcessDataRecordItemInfoT *info, RecordItemWrapper *item, bool isOutput, QObject *parent)
    : ProcessDataRecordItemInfoWrapper(info->gradient.value, info->unitCode.value,
                                       info->displayFormat.value, item, isOutput, parent)
{
}

ProcessDataRecordItemInfoWrapper::ProcessDataRecordItemInfoWrapper(const ProcessDataInfoT *info,
                                                                   RecordItemWrapper *item,
                                                                   bool isOutput, QObject *parent)
    : ProcessDataRecordItemInfoWrapper(info->gradient.value, info->unitCode.value,
                                       info->displayFormat.value, item, isOutput, parent)
{
}

ProcessDataRecordItemInfoWrapper::ProcessDataRecordItemInfoWrapper(RecordItemWrapper *item,
                                                                   bool isOutput, QObject *parent)
    : ProcessDataRecordItemInfoWrapper(QString(), QString(), QString(), item, isOutput, parent)
{
}

ProcessDataRecordItemInfoWrapper::ProcessDataRecordItemInfoWrapper(const QString &gradient,
                                                                   const QString &unitCode,
                                                                   const QString &displayFormat,
                                                                   RecordItemWrapper *item,
                                                                   bool isOutput, QObject *parent)
    : QObject(parent)
    , m_item(item)
    , m_isOutput(isOutput)
    , m_windowLength(DefaultWindowMs)
    // Built from milliseconds: local date and time fields of 1970-01-01 would lie before the
    // epoch in every zone east of UTC.
    , m_minX(QDateTime::fromMSecsSinceEpoch(0))
    , m_maxX(QDateTime::fromMSecsSinceEpoch(DefaultWindowMs))
    , m_unit(unitCode)
{
    m_gradient = DisplayScaling::readGradient(gradient).forProcessData;
    m_hasDigits = DisplayScaling::digitsFromFormat(displayFormat, &m_digits);
    if (!m_hasDigits) {
        m_digits = DisplayScaling::digitsFromGradient(m_gradient);
    }
    m_minY = getLowLimit();
    m_maxY = getHighLimit();
    m_autoYRange = getKind() == QLatin1String("number");
    qCInfo(lcProcessData) << "Process data UI reference" << m_item->getNameTextId() << "gradient"
                          << m_gradient << "unit" << m_unit << "minY" << m_minY << "maxY" << m_maxY;
}

QString ProcessDataRecordItemInfoWrapper::getId() const
{
    return m_item->getNameTextId();
}

QString ProcessDataRecordItemInfoWrapper::getKind() const
{
    switch (m_item->getType()) {
    case RecordItemWrapper::Boolean:
        return QStringLiteral("boolean");
    case RecordItemWrapper::UInteger:
    case RecordItemWrapper::Integer:
    case RecordItemWrapper::Float32:
        return QStringLiteral("number");
    case RecordItemWrapper::String:
        return QStringLiteral("string");
    case RecordItemWrapper::OctetString:
        return QStringLiteral("octets");
    default:
        return QStringLiteral("none");
    }
}

QVariant ProcessDataRecordItemInfoWrapper::getValue() const
{
    const QVariant value = m_item->getValue();
    if (isScaledNumber(value)) {
        return value.toDouble() * m_gradient;
    }
    return value;
}

void ProcessDataRecordItemInfoWrapper::setValueOut(const QVariant &value)
{
    if (!m_isOutput) {
        qCWarning(lcProcessData) << Q_FUNC_INFO << "** WARNING: not an output"
                                 << m_item->getNameTextId();
        return;
    }
    bool ok = false;
    const QVariant stored = outputValue(value, &ok);
    if (!ok || !m_item->accepts(stored)) {
        qCWarning(lcProcessData) << Q_FUNC_INFO << "** WARNING: value refused"
                                 << m_item->getNameTextId() << value;
        // The control that offered it shows the value that stays.
        emit valueChanged();
        return;
    }
    m_item->setValue(stored);
    emit valueChanged();
}

QVariant ProcessDataRecordItemInfoWrapper::outputValue(const QVariant &value, bool *ok) const
{
    *ok = true;
    switch (m_item->getType()) {
    case RecordItemWrapper::Boolean:
        return value.toBool();
    case RecordItemWrapper::String:
        return value.toString();
    case RecordItemWrapper::OctetString: {
        QString digits = value.toString();
        digits.remove(QRegularExpression(QStringLiteral("[\\s:]")));
        *ok = digits.size() % 2 == 0 &&
              !digits.contains(QRegularExpression(QStringLiteral("[^0-9A-Fa-f]")));
        return QByteArray::fromHex(digits.toLatin1());
    }
    default:
        break;
    }
    const double shown = value.toDouble(ok);
    if (!*ok || value.userType() == QMetaType::Bool) {
        *ok = false;
        return QVariant();
    }
    // Under a gradient of 0 every shown value is 0, so the entry is taken as the raw value.
    const double raw = m_gradient != 0.0 ? shown / m_gradient : shown;
    switch (m_item->getType()) {
    case RecordItemWrapper::UInteger:
        *ok = raw > -0.5 && raw < 18446744073709551615.0;
        return qulonglong(std::llround(qMax(raw, 0.0)));
    case RecordItemWrapper::Integer:
        *ok = std::fabs(raw) < 9223372036854775807.0;
        return qlonglong(std::llround(raw));
    default:
        return raw;
    }
}

QString ProcessDataRecordItemInfoWrapper::getValueText() const
{
    const QVariant value = m_item->getValue();
    switch (m_item->getType()) {
    case RecordItemWrapper::String:
        return value.toString();
    case RecordItemWrapper::OctetString:
        return QString::fromLatin1(value.toByteArray().toHex(' '));
    default:
        return QString();
    }
}

QString ProcessDataRecordItemInfoWrapper::getRecordedText() const
{
    return RecordingFormat::valueCell(m_item->getValue(), m_item->getType(), m_gradient);
}

bool ProcessDataRecordItemInfoWrapper::hasSignificantDecimals() const
{
    return m_item->getType() == RecordItemWrapper::Float32 && !m_hasDigits;
}

bool ProcessDataRecordItemInfoWrapper::isBoolean() const
{
    return m_item->isBoolean();
}

double ProcessDataRecordItemInfoWrapper::getLowLimit() const
{
    return m_gradient * m_item->getLow();
}

double ProcessDataRecordItemInfoWrapper::getHighLimit() const
{
    return m_gradient * m_item->getHigh();
}

QVariantList ProcessDataRecordItemInfoWrapper::getSingleValues() const
{
    QVariantList values;
    for (const QPair<QString, QString> &single : m_item->getSingleValues()) {
        values.append(QVariantMap{{QStringLiteral("value"), single.first.toDouble() * m_gradient},
                                  {QStringLiteral("textId"), single.second}});
    }
    return values;
}

int ProcessDataRecordItemInfoWrapper::getMaxLength() const
{
    const quint32 type = m_item->getType();
    return type == RecordItemWrapper::String || type == RecordItemWrapper::OctetString
               ? int(m_item->getByteLength())
               : 0;
}

double ProcessDataRecordItemInfoWrapper::getLowYaxisLimit() const
{
    return -2147483648.0 / std::pow(10.0, m_digits);
}

double ProcessDataRecordItemInfoWrapper::getHighYaxisLimit() const
{
    return 2147483647.0 / std::pow(10.0, m_digits);
}

void ProcessDataRecordItemInfoWrapper::setMinX(const QDateTime &minX)
{
    if (minX == m_minX) {
        return;
    }
    m_minX = minX;
    emit minXChanged();
}

void ProcessDataRecordItemInfoWrapper::setMaxX(const QDateTime &maxX)
{
    if (maxX == m_maxX) {
        return;
    }
    m_maxX = maxX;
    // Kept as a number: converting a local date and time costs a time zone lookup per frame.
    m_windowLength = maxX.toMSecsSinceEpoch();
    emit maxXChanged();
}

void ProcessDataRecordItemInfoWrapper::setMinY(double minY)
{
    if (minY == m_minY) {
        return;
    }
    m_minY = minY;
    emit minYChanged();
}

void ProcessDataRecordItemInfoWrapper::setMaxY(double maxY)
{
    if (maxY == m_maxY) {
        return;
    }
    m_maxY = maxY;
    emit maxYChanged();
}

void ProcessDataRecordItemInfoWrapper::setAutoYRange(bool autoYRange)
{
    if (autoYRange == m_autoYRange) {
        return;
    }
    m_autoYRange = autoYRange;
    emit autoYRangeChanged();
    if (m_autoYRange) {
        fitYRange();
        emit chartChanged();
    }
}

void ProcessDataRecordItemInfoWrapper::fitYRange()
{
    if (!m_autoYRange || m_item->isBoolean()) {
        return;
    }
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Point &point : m_points) {
        if (std::isfinite(point.value)) {
            low = qMin(low, point.value);
            high = qMax(high, point.value);
        }
    }
    if (low > high) {
        return;
    }
    // Four intervals of a round size (1, 2, 2.5 or 5 times a power of ten, never below one
    // step of the shown decimals) that hold the values with a little room: the chart's five
    // ticks then read as round numbers.
    const double step = std::pow(10.0, -m_digits);
    const double span = qMax(high - low, qMax(step, std::fabs(high) / 1000.0));
    double interval = std::pow(10.0, std::floor(std::log10(span * 1.1 / 4.0)));
    for (int tries = 0; tries < 64; ++tries, interval *= 10.0) {
        for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
            const double size = interval * factor;
            // A twentieth of an interval at least below the lowest value and above the
            // highest, so that neither runs along the plot's border.
            const double bottom = std::floor(low / size - 0.05) * size;
            if (size >= step && bottom + 4 * size > high + 0.05 * size) {
                setMinY(qMax(getLowYaxisLimit(), bottom));
                setMaxY(qMin(getHighYaxisLimit(), bottom + 4 * size));
                return;
            }
        }
    }
}

bool ProcessDataRecordItemInfoWrapper::isOutOfRange() const
{
    return m_item->isOutOfRange();
}

QString ProcessDataRecordItemInfoWrapper::getSingleValue() const
{
    return m_item->getSingleValueText();
}

QVector<QPointF> ProcessDataRecordItemInfoWrapper::getChartPoints() const
{
    QVector<QPointF> points;
    points.reserve(int(m_points.size()));
    const double oldest = m_points.empty() ? 0.0 : m_points.front().timeMs;
    for (const Point &point : m_points) {
        points.append(QPointF(point.timeMs - oldest, point.value));
    }
    return points;
}

void ProcessDataRecordItemInfoWrapper::record(double timeMs)
{
    const QVariant value = m_item->getValue();
    bool isNumber = false;
    double y = value.toDouble(&isNumber) * m_gradient;
    if (!isNumber || !isScaledNumber(value)) {
        y = m_item->isBoolean() && value.isValid() ? (value.toBool() ? 1.0 : 0.0)
                                                   : std::numeric_limits<double>::quiet_NaN();
    }
    // The window is as long as the chart's X axis: a point as old as that has left it.
    while (!m_points.empty() && timeMs - m_points.front().timeMs >= double(m_windowLength)) {
        m_points.pop_front();
    }
    m_points.push_back({timeMs, y});
    if (elapsedMoreThan(m_chartTimer, chartIntervalMs)) {
        emit chartChanged();
    }
}

void ProcessDataRecordItemInfoWrapper::clear()
{
    m_points.clear();
    emit chartChanged();
}

void ProcessDataRecordItemInfoWrapper::updateSeries(QtCharts::QAbstractSeries *series)
{
    auto *xySeries = qobject_cast<QtCharts::QXYSeries *>(series);
    if (!xySeries) {
        return;
    }
    fitYRange();
    if (m_points.empty()) {
        xySeries->clear();
        return;
    }
    QVector<QPointF> points = getChartPoints();
    const double low = getLowYaxisLimit();
    const double high = getHighYaxisLimit();
    // Off the axis rather than along its border; values the item did not have leave a gap.
    auto kept = points.begin();
    for (const QPointF &point : points) {
        if (!std::isfinite(point.y())) {
            continue;
        }
        double y = point.y();
        if (y < m_minY) {
            y = low;
        } else if (y > m_maxY) {
            y = high;
        }
        *kept++ = QPointF(point.x(), y);
    }
    points.erase(kept, points.end());
    xySeries->replace(points);
}

void ProcessDataRecordItemInfoWrapper::updateCursor(QtCharts::QAbstractSeries *cursorLine,
                                                    double cursorXpos, bool visible) const
{
    auto *xySeries = qobject_cast<QtCharts::QXYSeries *>(cursorLine);
    if (!xySeries) {
        return;
    }
    if (!visible) {
        xySeries->clear();
        return;
    }
    xySeries->replace(QVector<QPointF>{QPointF(cursorXpos, getLowYaxisLimit()),
                                       QPointF(cursorXpos, getHighYaxisLimit())});
}

QPointF ProcessDataRecordItemInfoWrapper::findCursorPosition(QtCharts::QAbstractSeries *valueSeries,
                                                             double cursorXpos,
                                                             bool interpolation) const
{
    auto *xySeries = qobject_cast<QtCharts::QXYSeries *>(valueSeries);
    if (!xySeries) {
        return QPointF(cursorXpos, getLowYaxisLimit());
    }
    return cursorPosition(xySeries->pointsVector(), cursorXpos, interpolation);
}

QPointF ProcessDataRecordItemInfoWrapper::findCursorPosition(QtCharts::QAbstractSeries *valueSeries,
                                                             double cursorXpos) const
{
    return findCursorPosition(valueSeries, cursorXpos, false);
}

QPointF ProcessDataRecordItemInfoWrapper::cursorPosition(const QVector<QPointF> &points,
                                                         double cursorXpos,
                                                         bool interpolation) const
{
    QPointF result(cursorXpos, getLowYaxisLimit());
    const int n = points.size();
    int lo = 0;
    int hi = n - 1;
    if (n >= 3) {
        while (lo < hi - 1) {
            const int mid = (lo + hi) / 2;
            if (points.at(mid).x() >= cursorXpos) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
    }
    // Past the second-to-last point (and on fewer than three) there is no value to show.
    if (hi == n - 1) {
        return result;
    }
    const QPointF &before = points.at(lo);
    const QPointF &after = points.at(hi);
    if (interpolation) {
        const double width = after.x() - before.x();
        // Two points at the same time: the earlier one's value, not a division by zero.
        result.setY(width == 0.0 ? before.y()
                                 : (cursorXpos - before.x()) / width * (after.y() - before.y()) +
                                       before.y());
    } else {
        result.setY(after.x() - cursorXpos <= cursorXpos - before.x() ? after.y() : before.y());
    }
    return result;
}

void ProcessDataRecordItemInfoWrapper::onRunningChanged(bool running)
{
    if (m_running) {
        emit chartChanged();
    }
    m_running = running;
    m_chartTimer.invalidate();
}
