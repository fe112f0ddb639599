// The record on paper: one A4 page of a person's results to take to a
// doctor or a school, drawn on any canvas so that the record window saves
// it as a PDF file (TPdfPage) and a test can look at what it holds.
#pragma once

#include "Canvas.h"
#include "Judging.h"
#include "MeasureChart.h"
#include "Records.h"

// The most results the page lists; the chart draws all it is given.
constexpr std::size_t kReportRows = 15;

// What the page tells of a person: whose, what is known of them, their
// results (newest first) each with its verdict, the chart chosen in the
// window and the day it is printed.
struct TReport
{
    String Name;
    TPersonFacts Facts;
    std::vector<TRecord> Records;
    std::vector<TVerdict> Verdicts;
    THistoryMeasure Measure = THistoryMeasure::Bmi;
    String ChartTitle; // as the window names the chart: 「BMI 趨勢」
    TDate Today;
    std::optional<TGoal> Goal;
};

// Draws the page, width by height points: a heading with the name, the
// sex and birth date where known; the latest result and the standard it
// was judged by; the chart; the latest kReportRows results as a table; and
// an adult's figures over time (GoalFigures.h).
void DrawHistoryReport(TCanvas &canvas, int width, int height, const TReport &report);

// The name the save dialog suggests: the export's (ExportFileName), ending .pdf.
String ReportFileName(const String &name, const TDate &today);
