#include "processdata/processdatarecorditeminfowrapper.h"

#include "iodd/processdataelements.h"
#include "processdata/logcategory.h"
#include "variables/displayscaling.h"
#include "variables/recorditemwrapper.h"

#include <QDebug>
#include <QtCharts/QXYSeries>

#include <cmath>
#include <limits>

namespace {

// Numeric values refresh the live display at most this often; Boolean ones follow every frame.
constexpr qint64 valueIntervalMs = 150;
// The chart is refilled at most this often (about twelve times a second).
constexpr qint64 chartIntervalMs = 83;
constexpr qint64 defaultWindowMs = 30000;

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

ProcessDataRecordItemInfoWrapper::ProcessDataRecordItemInfoWrapper(const QString &gradient,
                                                                   const QString &unitCode,
                                                                   const QString &displayFormat,
                                                                   RecordItemWrapper *item,
                                                                   bool isOutput, QObject *parent)
    : QObject(parent)
    , m_item(item)
    , m_isOutput(isOutput)
    , m_windowLength(defaultWindowMs)
    // Built from milliseconds: local date and time fields of 1970-01-01 would lie before the
    // epoch in every zone east of UTC.
    , m_minX(QDateTime::fromMSecsSinceEpoch(0))
    , m_maxX(QDateTime::fromMSecsSinceEpoch(defaultWindowMs))
    , m_unit(unitCode)
{
    m_gradient = DisplayScaling::readGradient(gradient).forProcessData;
    m_hasDigits = DisplayScaling::digitsFromFormat(displayFormat, &m_digits);
    if (!m_hasDigits) {
        m_digits = DisplayScaling::digitsFromGradient(m_gradient);
    }
    connect(m_item, &RecordItemWrapper::valueChanged, this,
            &ProcessDataRecordItemInfoWrapper::onValueChanged);
    m_minY = getLowLimit();
    m_maxY = getHighLimit();
    qCInfo(lcProcessData) << "Process data UI reference" << m_item->getNameTextId() << "gradient"
                          << m_gradient << "unit" << m_unit << "minY" << m_minY << "maxY" << m_maxY;
}

QString ProcessDataRecordItemInfoWrapper::getId() const
{
    return m_item->getNameTextId();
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
    QVariant stored = value;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // Under a gradient of 0 every shown value is 0, so the entry is taken as the raw value.
    if (value.userType() != QMetaType::Bool && isNumber && m_gradient != 0.0) {
        stored = number / m_gradient;
    }
    m_item->setValue(stored);
    emit valueChanged();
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
    qint64 x = 0;
    for (const Point &point : m_points) {
        points.append(QPointF(double(x), point.value));
        x += point.interval;
    }
    return points;
}

void ProcessDataRecordItemInfoWrapper::clear()
{
    m_points.clear();
    m_windowSum = 0;
    emit chartChanged();
}

void ProcessDataRecordItemInfoWrapper::updateSeries(QtCharts::QAbstractSeries *series) const
{
    auto *xySeries = qobject_cast<QtCharts::QXYSeries *>(series);
    if (!xySeries) {
        return;
    }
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

void ProcessDataRecordItemInfoWrapper::onValueChanged()
{
    if (m_item->isBoolean() || elapsedMoreThan(m_valueTimer, valueIntervalMs)) {
        emit valueChanged();
    }
    if (!m_running) {
        return;
    }
    record();
    if (elapsedMoreThan(m_chartTimer, chartIntervalMs)) {
        emit chartChanged();
    }
}

void ProcessDataRecordItemInfoWrapper::record()
{
    const QVariant value = m_item->getValue();
    bool isNumber = false;
    double y = value.toDouble(&isNumber) * m_gradient;
    if (!isNumber) {
        y = std::numeric_limits<double>::quiet_NaN();
    }
    const qint64 interval = m_item->getInterval();
    m_windowSum += interval;
    while (m_windowSum > m_windowLength && !m_points.empty()) {
        m_windowSum -= m_points.front().interval;
        m_points.pop_front();
    }
    m_points.push_back({interval, y});
}
