// The trend of an adult's weight and what it says: a smoothed line through
// the weigh-ins, the pace along it, where it leads against a goal, and the
// changes over the last week, month and year. Day-to-day weight swings by a
// kilogram or more with water and meals, so every figure here is read from
// the trend rather than from single weigh-ins.
//
// The trend is an exponentially weighted average over time, not over the
// count of results: each day with results moves the trend toward that
// day's mean by 1 - exp(-gap / kTrendDays) of the distance, where gap is
// the days since the day before. For daily weigh-ins that is the 10 % a day
// that weight trackers have long used (a time constant of 9.5 days); a
// constant of 10 days keeps that feel while a result after a gap of weeks
// moves the trend almost all the way, as what it held is stale by then.
// Several results on one day count once, by their mean, so that weighing
// twice does not pull the trend twice as hard.
#pragma once

#include "Goal.h"

#include <optional>
#include <vector>

inline constexpr double kTrendDays = 10.0;
// Four weeks: the span of the recent pace.
inline constexpr long kRecentDays = 28;

// A weigh-in: its day and the weight in tenths of a kilogram.
struct TWeighIn
{
    TDate Day;
    int WeightTenths = 0;
};

// The trend on a day with results, in tenths of a kilogram (not rounded).
struct TTrendPoint
{
    TDate Day;
    double Tenths = 0;
};

// The trend on each day that has results, in the order of days; the
// weigh-ins may come in any order. None without weigh-ins.
std::vector<TTrendPoint> WeightTrend(const std::vector<TWeighIn> &weighIns);

// The change of the trend per week, in tenths of a kilogram (negative for a
// loss): over about the last four weeks (from the last day with results at
// least four weeks before the latest, else from the first) and over the
// whole record. nullopt with results on one day only.
struct TPace
{
    std::optional<double> Recent;
    std::optional<double> Whole;
};
TPace PaceOf(const std::vector<TTrendPoint> &trend);

// Where the trend leads against the goal.
enum class TProjectionKind
{
    NoGoal,  // no goal set
    NoPace,  // results on one day only: no direction yet
    Reached, // the trend is within half a kilogram of the goal, or crossed it lately
    Toward,  // moving toward it: ReachedOn says when, at the recent pace
    Away,    // moving away from it
    Stalled, // toward it too slowly to reach it within two years, or not moving
};

struct TProjection
{
    TProjectionKind Kind = TProjectionKind::NoGoal;
    // The goal less the latest trend, in tenths (negative: to lose).
    double RemainingTenths = 0;
    // Toward: the day the trend reaches the goal at the recent pace.
    std::optional<TDate> ReachedOn;
    // With a target date after the latest result and the goal not reached:
    // the pace, in tenths a week, that would reach the goal on that day.
    std::optional<double> NeededPerWeek;
};

// Half a kilogram, within which the trend has reached its goal, and the
// span beyond which a projection says nothing useful.
inline constexpr double kReachedTenths = 5.0;
inline constexpr long kLongestProjectionDays = 730;

TProjection ProjectGoal(const std::vector<TTrendPoint> &trend, const std::optional<TGoal> &goal);

// The figures over time: the change of the trend over the last 7, 30 and
// 365 days, each from the last day with results at least that long before
// the latest (nullopt where the record is shorter), and since the first day,
// in tenths; the latest trend; the lightest and heaviest weigh-in (the
// earliest of equal ones).
struct TWeightFigures
{
    std::optional<double> Change7;
    std::optional<double> Change30;
    std::optional<double> Change365;
    double SinceFirst = 0;
    double LatestTrend = 0;
    TWeighIn Lowest;
    TWeighIn Highest;
};
// nullopt without weigh-ins.
std::optional<TWeightFigures> WeightFigures(const std::vector<TWeighIn> &weighIns);
