#include "HistoryReport.h"

#include "KeptHistory.h"
#include "PdfText.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A girl born on 1 March 2017, measured from one to eight: every chart of
// a child, with percentiles from a birth date.
TKeptHistory growingGirl()
{
    TKeptHistory person{{TSex::Female, TDate{2017, 3, 1}},
                        {KeptResult("2025-03-10 09:00:00", 128, 26), KeptResult("2023-03-10 09:00:00", 114, 20),
                         KeptResult("2020-03-10 09:00:00", 96, 14), KeptResult("2018-03-10 09:00:00", 75, 9)}};
    return person;
}

// A man with his waist measured once.
TKeptHistory manWithWaist(bool waist)
{
    TKeptHistory person{{TSex::Male, TDate{1980, 5, 5}},
                        {KeptResult("2026-01-10 08:00:00", 175, 82), KeptResult("2025-06-10 08:00:00", 175, 85)}};
    if (waist)
        person.Records.front().WaistTenths = 920;
    return person;
}

TReport reportFor(const TKeptHistory &person)
{
    return {"王小明", person.Facts, person.Records, person.Verdicts(), TDate{2026, 1, 15}, std::nullopt};
}

// A child's report draws her BMI, height and weight by age; an adult's his
// BMI and weight over time, and his waist where one was measured.
TEST(HistoryReport, EveryChartThatAppliesIsDrawn)
{
    using M = THistoryMeasure;
    EXPECT_EQ(ReportCharts(reportFor(growingGirl())), (std::vector<M>{M::Bmi, M::Height, M::Weight}));
    EXPECT_EQ(ReportCharts(reportFor(manWithWaist(true))), (std::vector<M>{M::Bmi, M::Weight, M::Waist}));
    EXPECT_EQ(ReportCharts(reportFor(manWithWaist(false))), (std::vector<M>{M::Bmi, M::Weight}));
    EXPECT_EQ(ReportCharts(reportFor({})), (std::vector<M>{M::Bmi, M::Weight}));
}

// The lowest row of a page that holds anything but paper.
int lowestInkedRow(const QImage &page)
{
    for (int y = page.height(); y-- > 0;)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                return y;
    return -1;
}

// The report of a child is two A4 pages: who she is, her latest result
// with where it stands among girls of her age, her three charts with the
// WHO's curves, and then her results, the sources and room for notes. No
// page leaves its lower third empty.
TEST(HistoryReport, AChildsReportTellsHerPercentilesAndFillsItsPages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    TPdfPage pdf("王小明 的 BMI 紀錄");
    DrawHistoryReport(pdf, reportFor(growingGirl()));
    pdf.Save(path.toStdString());
    const QString text = PdfText(path);
    for (const char *held : {"王小明", "最新結果", "WHO 同齡同性別", "百分位（Z", "BMI（依年齡）", "身高（依年齡）",
                             "體重（依年齡）", "年齡（歲）", "身高（公分）", "體重（公斤）", "P97", "P50", "P3",
                             "資料來源", "2013", "WHO Child Growth Standards", "WHO Growth Reference", "備註",
                             "第 2 頁，共 2 頁"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(held))) << held << "\n" << text.toStdString();
    for (const int page : {1, 2}) {
        const QImage image = PdfPageImage(path, 36, page);
        ASSERT_FALSE(image.isNull()) << page;
        EXPECT_GT(lowestInkedRow(image), image.height() * 85 / 100) << "page " << page;
    }
    EXPECT_EQ(PdfPageCount(path), 2);
}

// An adult's report with a goal carries the goal on his weight chart and
// his figures over time under the table, before the sources; a child's
// report says why it has no figures.
TEST(HistoryReport, AnAdultsGoalAndFiguresAreOnTheReport)
{
    QTemporaryDir dir;
    const struct
    {
        TKeptHistory person;
        std::vector<const char *> held;
    } cases[] = {
        {manWithWaist(false), {"體重變化（依趨勢）", "趨勢體重 ", "目標 80 公斤", "資料來源"}},
        {growingGirl(), {"兒童及青少年的體重請對照生長曲線", "資料來源"}},
    };
    for (const auto &c : cases) {
        TReport report = reportFor(c.person);
        report.Goal = TGoal{800, std::nullopt};
        const QString path = dir.filePath("report.pdf");
        TPdfPage pdf("王小明 的 BMI 紀錄");
        DrawHistoryReport(pdf, report);
        pdf.Save(path.toStdString());
        const QString text = PdfText(path);
        for (const char *held : c.held)
            EXPECT_TRUE(text.contains(QString::fromUtf8(held))) << held << "\n" << text.toStdString();
        EXPECT_EQ(PdfPageCount(path), 2);
    }
}

// Not a test: writes the reports of a child and an adult to
// $BMI_PICTURES (else the temporary folder), to be looked at. Run it with
// --gtest_also_run_disabled_tests.
TEST(HistoryReport, DISABLED_WritesReportsToLookAt)
{
    const char *folder = std::getenv("BMI_PICTURES");
    const QDir out(folder ? folder : QDir::tempPath());
    const std::pair<const char *, TKeptHistory> people[] = {{"child", growingGirl()}, {"adult", manWithWaist(true)}};
    for (const auto &[name, person] : people) {
        TPdfPage pdf("report");
        DrawHistoryReport(pdf, reportFor(person));
        pdf.Save(out.filePath(QString("report-%1.pdf").arg(name)).toStdString());
    }
}

} // namespace
