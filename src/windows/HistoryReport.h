// The record on paper: a person's report as a clinic would file it, drawn
// on pages of any size (PdfPage.h) so that the record window prints it on
// the desktop's printer (Printing.h) or saves it as a PDF file, and a test
// can look at what it holds. The first page tells who, the latest result
// with its category, its waist and, for a child, where it stands among
// children of the same age and sex, and draws every chart that applies; the
// second lists the latest results, the sources of the standards, and room
// for notes down to its foot.
#pragma once

#include "Judging.h"
#include "MeasureChart.h"
#include "PdfPage.h"
#include "Records.h"

// The most results the report lists; the charts draw all they are given.
constexpr std::size_t kReportRows = 15;

// The smallest letters the report writes, in points: legible when printed.
constexpr int kReportSmallestPoints = 8;

// What the report tells of a person: whose, what is known of them, their
// results (newest first) each with its verdict, the day it is printed, and
// an adult's goal.
struct TReport
{
    String Name;
    TPersonFacts Facts;
    std::vector<TRecord> Records;
    std::vector<TVerdict> Verdicts;
    TDate Today;
    std::optional<TGoal> Goal;
};

// The charts the report draws: a child's BMI, height and weight; an
// adult's BMI and weight, and waist where one was measured.
std::vector<THistoryMeasure> ReportCharts(const TReport &report);

// Draws the report on pages, each of its own size, beginning on the page
// being drawn: two pages. An adult's charts carry the goal where one is
// given, and the second page an adult's figures over time (GoalFigures.h)
// under the table.
void DrawHistoryReport(TPages &pages, const TReport &report);

// The name the save dialog suggests: the export's (ExportFileName), ending .pdf.
String ReportFileName(const String &name, const TDate &today);
