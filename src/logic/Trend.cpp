/*
 * Turns weigh-ins into one smoothed point per day and reads paces, goal projections and changes
 * from those points. WeightTrend sorts and averages first; the other functions rely on its result,
 * with days strictly rising and the latest point last. PaceOf and ProjectGoal look back through
 * the same helper, so both measure the recent stretch from the same base point. WeightFigures
 * builds its own trend, but takes the lowest and highest from the raw weigh-ins.
 */
#include "Trend.h"

#include <algorithm>
#include <cmath>

namespace {

long daysBetween(const TDate &from, const TDate &to)
{
    return DayNumber(to) - DayNumber(from);
}

// The last point at least days before the latest; nullptr where none is.
const TTrendPoint *pointBefore(const std::vector<TTrendPoint> &trend, long days)
{
    // The trend must not be empty here, as back() is read unchecked. Days rise along it, so the
    // last match in the loop is the nearest point that is old enough.
    const long latest = DayNumber(trend.back().Day);
    const TTrendPoint *found = nullptr;
    for (const TTrendPoint &point : trend)
        if (latest - DayNumber(point.Day) >= days)
            found = &point;
    return found;
}

std::optional<double> perWeek(const TTrendPoint &from, const TTrendPoint &to)
{
    const long days = daysBetween(from.Day, to.Day);
    // Guards the division: a single-point trend compares a point with itself, 0 days apart.
    if (days <= 0)
        return std::nullopt;
    return (to.Tenths - from.Tenths) * 7.0 / double(days);
}

std::optional<double> changeOver(const std::vector<TTrendPoint> &trend, long days)
{
    const TTrendPoint *base = pointBefore(trend, days);
    return base ? std::optional<double>(trend.back().Tenths - base->Tenths) : std::nullopt;
}

} // namespace

std::vector<TTrendPoint> WeightTrend(const std::vector<TWeighIn> &weighIns)
{
    std::vector<TWeighIn> sorted = weighIns;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TWeighIn &a, const TWeighIn &b) { return a.Day < b.Day; });
    std::vector<TTrendPoint> trend;
    for (std::size_t i = 0; i < sorted.size();) {
        // The day's mean, so that several results on one day count once.
        std::size_t end = i;
        double sum = 0;
        for (; end < sorted.size() && sorted[end].Day == sorted[i].Day; ++end)
            sum += sorted[end].WeightTenths;
        const double mean = sum / double(end - i);
        if (trend.empty()) {
            trend.push_back({sorted[i].Day, mean});
        } else {
            const double gap = double(daysBetween(trend.back().Day, sorted[i].Day));
            // After a gap of 1 day the weight is about 0.095, after 10 days 0.632. A trend at 700
            // with a mean of 720 ten days later moves to about 712.6.
            const double weight = 1.0 - std::exp(-gap / kTrendDays);
            trend.push_back({sorted[i].Day, trend.back().Tenths + weight * (mean - trend.back().Tenths)});
        }
        i = end;
    }
    return trend;
}

TPace PaceOf(const std::vector<TTrendPoint> &trend)
{
    if (trend.size() < 2)
        return {};
    // A record shorter than four weeks has no base, so the recent pace then equals the whole one.
    const TTrendPoint *base = pointBefore(trend, kRecentDays);
    return {perWeek(base ? *base : trend.front(), trend.back()), perWeek(trend.front(), trend.back())};
}

TProjection ProjectGoal(const std::vector<TTrendPoint> &trend, const std::optional<TGoal> &goal)
{
    TProjection projection;
    if (!goal || trend.empty())
        return projection;
    const TTrendPoint &latest = trend.back();
    const double target = goal->WeightTenths;
    projection.RemainingTenths = target - latest.Tenths;
    // A trend that has crossed the goal in the last four weeks has reached
    // it, though it went on a little; one that crossed long before is read
    // by where it goes now.
    const TTrendPoint *base = pointBefore(trend, kRecentDays);
    const double before = (base ? *base : trend.front()).Tenths - target;
    // The product is negative when the base and the latest point lie on opposite sides of the
    // goal. With a goal of 650, a base of 660 and a latest of 640, it is 10 * -10. Past this test
    // RemainingTenths is never 0.
    if (std::abs(projection.RemainingTenths) <= kReachedTenths || before * -projection.RemainingTenths < 0) {
        projection.Kind = TProjectionKind::Reached;
        return projection;
    }
    // Set before the pace is looked at, so NoPace, Away and Stalled results carry it too. The date
    // test keeps the divisor above 0.
    if (goal->Date && latest.Day < *goal->Date)
        projection.NeededPerWeek = projection.RemainingTenths * 7.0 / double(daysBetween(latest.Day, *goal->Date));
    const std::optional<double> pace = PaceOf(trend).Recent;
    if (!pace) {
        projection.Kind = TProjectionKind::NoPace;
        return projection;
    }
    if (*pace * projection.RemainingTenths < 0) {
        projection.Kind = TProjectionKind::Away;
        return projection;
    }
    // With -20 remaining at -3 a week, 46.7 days round up to 47. A pace of 0 becomes infinity and
    // so ends as Stalled; the limit is tested while days is still a double, before the cast to
    // long.
    const double days = *pace == 0 ? HUGE_VAL : std::ceil(projection.RemainingTenths / *pace * 7.0);
    if (days > double(kLongestProjectionDays)) {
        projection.Kind = TProjectionKind::Stalled;
        return projection;
    }
    projection.Kind = TProjectionKind::Toward;
    projection.ReachedOn = DateOfDayNumber(DayNumber(latest.Day) + long(days));
    return projection;
}

std::optional<TWeightFigures> WeightFigures(const std::vector<TWeighIn> &weighIns)
{
    const std::vector<TTrendPoint> trend = WeightTrend(weighIns);
    if (trend.empty())
        return std::nullopt;
    TWeightFigures figures;
    figures.Change7 = changeOver(trend, 7);
    figures.Change30 = changeOver(trend, 30);
    figures.Change365 = changeOver(trend, 365);
    figures.SinceFirst = trend.back().Tenths - trend.front().Tenths;
    figures.LatestTrend = trend.back().Tenths;
    // A trend that is not empty means there is at least one weigh-in, so front() is valid.
    figures.Lowest = figures.Highest = weighIns.front();
    for (const TWeighIn &w : weighIns) {
        const auto earlier = [&](const TWeighIn &kept) { return w.Day < kept.Day; };
        if (w.WeightTenths < figures.Lowest.WeightTenths ||
            (w.WeightTenths == figures.Lowest.WeightTenths && earlier(figures.Lowest)))
            figures.Lowest = w;
        if (w.WeightTenths > figures.Highest.WeightTenths ||
            (w.WeightTenths == figures.Highest.WeightTenths && earlier(figures.Highest)))
            figures.Highest = w;
    }
    return figures;
}
