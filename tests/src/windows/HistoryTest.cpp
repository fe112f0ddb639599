#include "BMI.h"
#include "ChartParts.h"
#include "History.h"
#include "HistoryPicture.h"
#include "Words.h"
#include "KeptHistory.h"

#include "Modal.h"
#include "PdfText.h"
#include "Pixels.h"
#include "WholeLayout.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>

namespace {

// The results kept for the first person of the name, newest first.
std::vector<TRecord> keptOf(const String &name)
{
    TRecordStore store(TRecordStore::DefaultPath());
    const std::vector<TPersonEntry> named = store.PeopleNamed(name);
    return named.empty() ? std::vector<TRecord>{} : store.Read(named.front().Id);
}

// The verdict of a result as the record window judges it, for a person of no
// known facts.
TVerdict verdictOf(const TRecord &record)
{
    return JudgeRecords({}, {record}).front();
}

// A main window whose kept results go to a folder of the test's own.
class Keeping : public WindowFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data_.isValid());
        before_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", data_.path().toLocal8Bit().constData(), 1);
        WindowFixture::SetUp();
        form->Show();
        UserName = "陳大文";
    }
    void TearDown() override
    {
        form.reset();
        setenv("XDG_DATA_HOME", before_.c_str(), 1);
        UserName.clear();
    }

    void Keep(const String &height, const String &weight)
    {
        Analyse(height, weight);
        ASSERT_TRUE(form->Button3->Enabled());
        static_cast<QPushButton *>(form->Button3->Handle())->click();
    }

    bool StoreExists() const { return QFile::exists(QString::fromStdString(TRecordStore::DefaultPath())); }

    QTemporaryDir data_;
    String before_;
};

TEST_F(Keeping, APressKeepsTheResultShownAndSaysSo)
{
    EXPECT_FALSE(form->Button3->Enabled()) << "nothing to keep before a result";
    Analyse("170", "65");
    EXPECT_FALSE(StoreExists()) << "nothing is written without the press";
    Keep("170", "65");
    EXPECT_NE(form->Label18->Caption().find("BMI 22.49（正常範圍）"), String::npos) << form->Label18->Caption();
    EXPECT_FALSE(form->Button3->Enabled()) << "a result is kept once";
    const std::vector<TRecord> kept = keptOf("陳大文");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].HeightTenths, 1700);
    EXPECT_EQ(kept[0].WeightTenths, 650);
    EXPECT_EQ(verdictOf(kept[0]).Assessment.Hundredths, 2249);
    EXPECT_EQ(VerdictStandard(verdictOf(kept[0])), "依成人標準");

    // A child's result keeps the age, sex and waist with the standard.
    form->Edit4->SetText("7");
    form->Edit5->SetText("6");
    form->RadioButton2->SetChecked(true);
    form->Edit6->SetText("55");
    Keep("124", "25");
    const TRecord child = keptOf("陳大文").front();
    EXPECT_EQ(VerdictStandard(verdictOf(child)), "依兒童及青少年標準（女生 7.5 歲）");
    EXPECT_EQ(VerdictCategory(verdictOf(child)), "正常範圍");
    EXPECT_EQ(child.AgeYears, 7);
    EXPECT_EQ(child.AgeMonths, 6);
    EXPECT_EQ(child.Sex, TSex::Female);
    EXPECT_EQ(child.WaistTenths, 550);

    // Months left empty are kept empty, not as 0 (another weight: the same
    // one in the same second would be the same result, kept once).
    form->Edit5->SetText("");
    Keep("124", "26");
    const TRecord noMonths = keptOf("陳大文").front();
    EXPECT_EQ(noMonths.AgeYears, 7);
    EXPECT_EQ(noMonths.AgeMonths, std::nullopt);
}

TEST_F(Keeping, OnlyAResultWithACategoryOfANamedPersonIsKept)
{
    // No category: nothing to keep.
    for (const auto &[height, weight] : {std::pair{"65", "170"}, std::pair{"300", "65"}}) {
        Analyse(height, weight);
        EXPECT_FALSE(form->Button3->Enabled()) << height << "/" << weight;
    }
    form->Edit4->SetText("10");
    Analyse("140", "35");
    EXPECT_FALSE(form->Button3->Enabled()) << "a child without a sex has no category";

    // The name box's own default, no name, or white space alone is no one's record.
    for (const char *name : {"請輸入姓名", "", " \u3000"}) {
        UserName = name;
        form->Edit4->SetText("");
        Keep("170", "65");
        EXPECT_NE(form->Label18->Caption().find("沒有輸入姓名"), String::npos) << form->Label18->Caption();
        static_cast<QPushButton *>(form->Button4->Handle())->click();
        ProcessEventsUntilIdle();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no record window for no name";
    }
    EXPECT_FALSE(StoreExists());
}

QTableView *tableOf(QWidget *window)
{
    auto *table = window->findChild<QTableView *>();
    EXPECT_NE(table, nullptr);
    return table;
}

QString cell(QTableView *table, int row, int col)
{
    return table->model()->index(row, col).data().toString();
}

int rows(QTableView *table)
{
    return table->model()->rowCount();
}

// The picture, found by the description a screen reader reads: 「BMI 趨勢
// （依日期）…」, 「體重（依年齡的生長曲線）…」.
QWidget *pictureOf(QWidget *window)
{
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->accessibleDescription().contains("（依"))
            return w;
    ADD_FAILURE() << "no description of the points";
    return nullptr;
}

// Exports through the save dialog to the file at path.
void ExportTo(QWidget *window, const QString &path)
{
    WhenModal([&](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        TypeFileName(files, path);
    });
    ClickButton(window, "匯出 CSV…");
}

// Deletes all after the question, which must count the results.
void DeleteAll(QWidget *window, int count)
{
    WhenModal([count](QWidget *box) {
        EXPECT_TRUE(Describe(box).text.contains(QString("全部 %1 筆").arg(count))) << Describe(box).text.toStdString();
        ClickButton(box, "Yes");
    });
    ClickButton(window, "全部刪除");
}

QString labelText(QWidget *window, const QString &starting)
{
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->text().startsWith(starting))
            return label->text();
    return {};
}

TEST_F(Keeping, TheRecordWindowListsNewestFirstAndDeletesAndExports)
{
    Keep("170", "65");
    Keep("170", "75");
    QTemporaryDir out;
    const QString csv = out.filePath("紀錄.csv");
    bool opened = false;
    WhenModal([&](QWidget *window) {
        opened = true;
        EXPECT_EQ(window->windowTitle(), "歷史紀錄");
        EXPECT_FALSE(form->Handle()->isEnabled()) << "the main window waits";
        QTableView *table = tableOf(window);
        ASSERT_EQ(rows(table), 2);
        EXPECT_EQ(table->model()->headerData(5, Qt::Horizontal).toString(), "BMI");
        EXPECT_EQ(cell(table, 0, 5), "25.95") << "newest first";
        EXPECT_EQ(cell(table, 1, 5), "22.49");
        EXPECT_EQ(cell(table, 0, 6), "過重");
        EXPECT_EQ(cell(table, 0, 7), "依成人標準");
        // The picture tells its points in words, and draws them on the adults' bands.
        QWidget *picture = pictureOf(window);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->accessibleDescription().contains("22.49（正常範圍）"));
        EXPECT_TRUE(picture->accessibleDescription().contains("25.95（過重）"));
        const QImage image = picture->grab().toImage();
        const QRgb ink = RgbOf(kChartInk).rgb();
        int green = 0, inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
                inked += (image.pixel(x, y) | 0xFF000000u) == (ink | 0xFF000000u);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width() / 4; ++x)
                green += (image.pixel(x, y) | 0xFF000000u) == qRgb(0, 115, 0);
        EXPECT_GT(green, 20) << "no healthy band in the scale";
        EXPECT_GT(inked, 40) << "no points or line drawn";

        // Delete the selected (older) one.
        table->selectRow(1);
        ClickButton(window, "刪除所選");
        ASSERT_EQ(rows(table), 1);
        EXPECT_EQ(cell(table, 0, 5), "25.95");

        ExportTo(window, csv);
        EXPECT_TRUE(QFile::exists(csv));
        EXPECT_FALSE(labelText(window, "已匯出").isEmpty());

        // Delete all, after saying No and then Yes.
        WhenModal([](QWidget *box) { ClickButton(box, "No"); });
        ClickButton(window, "全部刪除");
        EXPECT_EQ(rows(table), 1) << "No keeps them";
        DeleteAll(window, 1);
        EXPECT_EQ(rows(table), 0);
        EXPECT_FALSE(labelText(window, "已刪除 1 筆紀錄").isEmpty());
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(form->Handle()->isEnabled()) << "the main window takes input again";
    EXPECT_TRUE(keptOf("陳大文").empty());
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a byte-order mark for spreadsheets";
    EXPECT_TRUE(bytes.contains("25.95"));
    EXPECT_FALSE(bytes.contains("22.49")) << "the deleted result is not exported";
}

// A right-to-left name keeps the heading's own words in their order: the
// name is set apart in its own direction, and a screen reader hears the
// heading without the marks.
TEST_F(Keeping, TheHeadingSetsARightToLeftNameApart)
{
    UserName = "שלום עליכם";
    QString shown;
    QString heard;
    WhenModal([&](QWidget *window) {
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->text().contains("的 BMI 紀錄")) {
                shown = label->text();
                heard = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            }
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_EQ(shown, "\u2068שלום עליכם\u2069 的 BMI 紀錄");
    EXPECT_FALSE(shown.isRightToLeft());
    EXPECT_EQ(heard, "שלום עליכם 的 BMI 紀錄");
}

TEST_F(Keeping, TheRecordWindowOfNoResultsSaysSoAndEscClosesIt)
{
    bool opened = false;
    WhenModal([&](QWidget *window) {
        opened = true;
        EXPECT_EQ(rows(tableOf(window)), 0);
        EXPECT_FALSE(labelText(window, "尚無紀錄").isEmpty());
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            // A person's sex and birth date may be set, and results added
            // or imported, before a first result.
            // A class is assessed whoever is shown.
            if (!QStringList{"關閉", "儲存個人資料", "新增紀錄", "匯入 CSV…", "批次評估…"}.contains(
                    button->accessibleName())) {
                EXPECT_FALSE(button->isEnabled()) << button->accessibleName().toStdString();
            }
        }
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, Qt::Key_Escape);
        if (window->isVisible()) {
            ADD_FAILURE() << "Esc did not close the window";
            window->close();
        }
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_TRUE(opened);
    ProcessEventsUntilIdle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(StoreExists()) << "looking creates nothing";
}

// A record longer than a page is read a page at a time as the user scrolls,
// and yet deleted and exported whole.
TEST_F(Keeping, ALongRecordIsReadAsScrolledAndDeletedAndExportedWhole)
{
    Keep("170", "65");
    {
        // The other 249 straight into the file: each keep is synced to the disk.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(TRecordStore::DefaultPath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 249) "
                               "INSERT INTO results (person_id, taken_at, height_tenths, weight_tenths) "
                               "SELECT (SELECT id FROM people WHERE name_key = '陳大文'), "
                               "datetime('2000-01-01', '+' || i || ' days'), 1700, 600 FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    QTemporaryDir out;
    const QString csv = out.filePath("long.csv");
    WhenModal([&](QWidget *window) {
        QTableView *table = tableOf(window);
        EXPECT_EQ(rows(table), 100) << "one page at first";
        EXPECT_FALSE(labelText(window, "BMI 趨勢（最近 100 筆）").isEmpty());
        QWidget *picture = pictureOf(window);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->accessibleDescription().startsWith("BMI 趨勢（依日期），最近 100 筆："));
        for (int expected : {200, 250, 250}) {
            table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
            ProcessEventsUntilIdle();
            EXPECT_EQ(rows(table), expected);
        }
        EXPECT_EQ(cell(table, 249, 0), "2000-01-02 00:00") << "the oldest last";

        ExportTo(window, csv);
        DeleteAll(window, 250);
        EXPECT_EQ(rows(table), 0);
        EXPECT_FALSE(labelText(window, "已刪除 250 筆紀錄").isEmpty());
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 251) << "a header and every result";
    EXPECT_TRUE(keptOf("陳大文").empty());
}

// A record file that is no database is reported by name and left as it is,
// and the calculator goes on.
TEST_F(Keeping, AnUnreadableRecordIsReportedByNameAndLeftAlone)
{
    const QString path = QString::fromStdString(TRecordStore::DefaultPath());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray garbage = QByteArray("這不是資料庫").repeated(1000);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    for (TButton *button : {form->Button3, form->Button4}) {
        Analyse("170", "65");
        DialogScript script({DialogScript::Click("OK")});
        static_cast<QPushButton *>(button->Handle())->click();
        ProcessEventsUntilIdle();
        ASSERT_EQ(script.seen.size(), 1u) << button->Name();
        EXPECT_TRUE(script.seen[0].text.contains(path)) << script.seen[0].text.toStdString();
        EXPECT_TRUE(script.seen[0].critical);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage) << "the file is never written to";
    Analyse("180", "80");
    EXPECT_EQ(form->Label7->Caption(), "BMI 24.69") << "the calculator goes on";
}

// The entry boxes of the window that adds or corrects a result: day,
// height, weight and waist, in the order they were made.
QList<QLineEdit *> entriesOf(QWidget *window)
{
    const QList<QLineEdit *> edits = window->findChildren<QLineEdit *>();
    EXPECT_EQ(edits.size(), 4);
    return edits;
}

// Fills the window that adds or corrects a result and saves it.
void enterResult(const QString &day, const QString &height, const QString &weight)
{
    WhenModal([=](QWidget *entry) {
        const QList<QLineEdit *> edits = entriesOf(entry);
        ASSERT_EQ(edits.size(), 4);
        // A mistake keeps the window open and is named beside its entry.
        edits[1]->setText("1.35");
        ClickButton(entry, "儲存");
        EXPECT_TRUE(entry->isVisible()) << "nothing is taken until every entry is right";
        EXPECT_FALSE(labelText(entry, "身高須為 50～272 的數值").isEmpty());
        edits[0]->setText(day);
        edits[1]->setText(height);
        edits[2]->setText(weight);
        ClickButton(entry, "儲存");
    });
}

// A girl's school check-up of a past year is added with its own day and
// judged by her age that day, corrected, deleted and put back as it was.
TEST_F(Keeping, APastResultIsAddedCorrectedDeletedAndPutBack)
{
    UserName = "林小美";
    long long id = 0;
    WhenModal([&](QWidget *window) {
        // Her birth date and sex first.
        for (QLineEdit *edit : window->findChildren<QLineEdit *>())
            if (edit->placeholderText() == "YYYY-MM-DD")
                edit->setText("2012-06-10");
        for (QRadioButton *button : window->findChildren<QRadioButton *>())
            if (button->text() == "女")
                button->click();
        ClickButton(window, "儲存個人資料");

        QTableView *table = tableOf(window);
        enterResult("2021-06-10", "135", "29");
        ClickButton(window, "新增紀錄");
        ASSERT_EQ(rows(table), 1);
        EXPECT_EQ(cell(table, 0, 0), "2021-06-10 00:00");
        EXPECT_EQ(cell(table, 0, 1), "9 歲 0 個月");
        EXPECT_EQ(cell(table, 0, 5), "15.91");
        EXPECT_EQ(cell(table, 0, 6), "正常範圍") << "by the girls' 9-year row, not today's";
        EXPECT_EQ(cell(table, 0, 7), "依兒童及青少年標準（女生 9 歲）");

        // Corrected: the window opens on the result's own entries.
        table->selectRow(0);
        WhenModal([](QWidget *entry) {
            const QList<QLineEdit *> edits = entriesOf(entry);
            ASSERT_EQ(edits.size(), 4);
            EXPECT_EQ(edits[0]->text(), "2021-06-10");
            EXPECT_EQ(edits[2]->text(), "29");
            // More than one decimal is rounded to a tenth, shown, and said,
            // before anything is kept.
            edits[2]->setText("36.95");
            ClickButton(entry, "儲存");
            EXPECT_TRUE(entry->isVisible()) << "the rounded weight is shown before it is kept";
            EXPECT_EQ(edits[2]->text(), "37");
            EXPECT_FALSE(labelText(entry, "已四捨五入為 37").isEmpty());
            ClickButton(entry, "儲存");
            EXPECT_FALSE(entry->isVisible());
        });
        ClickButton(window, "修改");
        ASSERT_EQ(rows(table), 1);
        EXPECT_EQ(cell(table, 0, 5), "20.30");
        EXPECT_EQ(cell(table, 0, 6), "過重");
        id = keptOf("林小美").front().Id;

        // The picture shows the weight when that is chosen from the
        // keyboard: a child's, by age, after her height.
        for (QComboBox *box : window->findChildren<QComboBox *>())
            if (box->findText("體重") >= 0) {
                EXPECT_EQ(box->findText("身高"), 1);
                box->setFocus();
                for (int down = 0; down < box->findText("體重"); ++down)
                    QTest::keyClick(box, Qt::Key_Down);
            }
        EXPECT_FALSE(labelText(window, "體重（依年齡）").isEmpty());
        QWidget *picture = pictureOf(window);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->accessibleDescription().contains("37")) << picture->accessibleDescription().toStdString();

        // Deleted, then put back.
        table->selectRow(0);
        ClickButton(window, "刪除所選");
        EXPECT_EQ(rows(table), 0);
        ClickButton(window, "復原");
        ASSERT_EQ(rows(table), 1);
        EXPECT_EQ(cell(table, 0, 5), "20.30");
        EXPECT_FALSE(labelText(window, "已復原").isEmpty());
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    const std::vector<TRecord> kept = keptOf("林小美");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Id, id) << "the result comes back with its own id";
    EXPECT_EQ(kept[0].TakenAt, "2021-06-10 00:00:00");
    EXPECT_EQ(kept[0].WeightTenths, 370);
}

// Exported, deleted and imported, the results come back field by field;
// imported again, none is kept twice; a file with a fault keeps nothing
// and names the line.
TEST_F(Keeping, AnExportImportedBackGivesTheSameResults)
{
    Keep("170", "65");
    form->Edit6->SetText("82");
    Keep("170", "75");
    const std::vector<TRecord> before = keptOf("陳大文");
    QTemporaryDir out;
    const QString csv = out.filePath("紀錄.csv");
    const QString bad = out.filePath("壞的.csv");
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("日期,身高,體重\n2026-01-05,170,65\n2026-13-01,170,65\n");
    }
    auto importFrom = [](QWidget *window, const QString &path) {
        WhenModal([path](QWidget *dialog) { TypeFileName(dialog, path); });
        ClickButton(window, "匯入 CSV…");
    };
    QString refusal;
    WhenModal([&](QWidget *window) {
        QTableView *table = tableOf(window);
        ExportTo(window, csv);
        DeleteAll(window, 2);
        ASSERT_EQ(rows(table), 0);
        importFrom(window, csv);
        EXPECT_EQ(rows(table), 2);
        EXPECT_EQ(labelText(window, "已匯入"), "已匯入 2 筆紀錄");
        importFrom(window, csv);
        EXPECT_EQ(labelText(window, "已匯入"), "已匯入 0 筆紀錄，略過已有的 2 筆");
        WhenModal([&](QWidget *dialog) {
            WhenModal([&](QWidget *box) {
                refusal = Describe(box).text;
                ClickButton(box, "OK");
            });
            TypeFileName(dialog, bad);
        });
        ClickButton(window, "匯入 CSV…");
        EXPECT_EQ(rows(table), 2);
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_TRUE(refusal.contains("沒有匯入任何紀錄")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("第 3 行")) << refusal.toStdString();
    const std::vector<TRecord> after = keptOf("陳大文");
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].TakenAt, before[i].TakenAt);
        EXPECT_EQ(after[i].HeightTenths, before[i].HeightTenths);
        EXPECT_EQ(after[i].WeightTenths, before[i].WeightTenths);
        EXPECT_EQ(after[i].AgeYears, before[i].AgeYears);
        EXPECT_EQ(after[i].AgeMonths, before[i].AgeMonths);
        EXPECT_EQ(after[i].Sex, before[i].Sex);
        EXPECT_EQ(after[i].WaistTenths, before[i].WaistTenths);
    }
}

// A result kept with an age, of a person without a birth date, moved four
// years on is judged at the age moved with it: a girl of 8 is 12 there.
TEST_F(Keeping, ACorrectedDayMovesTheAgeKeptWithTheResult)
{
    UserName = "林小美";
    TRecordStore store(TRecordStore::DefaultPath());
    TRecord eight = KeptResult("2020-05-01 00:00:00", 130, 26, 8, 3);
    eight.Sex = TSex::Female;
    store.Keep(store.AddPerson("林小美"), eight);
    WhenModal([](QWidget *window) {
        QTableView *table = tableOf(window);
        ASSERT_EQ(rows(table), 1);
        EXPECT_EQ(cell(table, 0, 1), "8 歲 3 個月");
        table->selectRow(0);
        WhenModal([](QWidget *entry) {
            const QList<QLineEdit *> edits = entriesOf(entry);
            ASSERT_EQ(edits.size(), 4);
            edits[0]->setText("2024-05-01");
            ClickButton(entry, "儲存");
        });
        ClickButton(window, "修改");
        EXPECT_EQ(cell(table, 0, 1), "12 歲 3 個月");
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    const std::vector<TRecord> kept = keptOf("林小美");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].AgeYears, 12);
    EXPECT_EQ(kept[0].AgeMonths, 3);
}

// A scale app's export goes through the mapping step, which opens on the
// guess with the file's first lines; Enter takes it with the height given
// for results that the record has none for, and the report names what was
// passed over. The same header again opens on the choice made before; a
// step left with Esc keeps nothing. A Big5 file of the program's own names
// needs no step, and the report names its encoding.
TEST_F(Keeping, AScaleExportAndABig5FileImportThroughTheMappingStep)
{
    QTemporaryDir out;
    const QString scale = out.filePath("openScale.csv");
    const QString big5 = out.filePath("excel.csv");
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(scale, "\"comment\",\"dateTime\",\"fat\",\"waist\",\"weight\"\n"
                 "\"\",\"2025-01-03 07:12\",\"22.4\",\"0.0\",\"78.12\"\n"
                 "\"run\",\"2025-02-10 06:58\",\"22.1\",\"84.5\",\"77.65\"\n");
    write(big5, "\xa4\xe9\xb4\xc1,\xa8\xad\xb0\xaa,\xc5\xe9\xad\xab\r\n2025/1/5 \xa4\x57\xa4\xc8 07:30,170,65\r\n");
    Keep("170", "65");
    QStringList boxes, preview;
    QString report, again, big5Report;
    WhenModal([&](QWidget *window) {
        QTableView *table = tableOf(window);
        WhenModal([&](QWidget *dialog) {
            WhenModal([&](QWidget *step) {
                for (QComboBox *box : step->findChildren<QComboBox *>())
                    boxes << box->currentText();
                auto *grid = step->findChild<QTableView *>();
                for (int col = 0; grid && col < grid->model()->columnCount(); ++col)
                    preview << grid->model()->index(0, col).data().toString();
                TypeText(EditOf(step), "165");
                QTest::keyClick(EditOf(step), Qt::Key_Return);
            });
            TypeFileName(dialog, scale);
        });
        ClickButton(window, "匯入 CSV…");
        report = labelText(window, "已匯入");
        EXPECT_EQ(rows(table), 3);

        WhenModal([&](QWidget *dialog) {
            WhenModal([&](QWidget *step) {
                again = step->findChildren<QComboBox *>().value(3)->currentText();
                QTest::keyClick(step, Qt::Key_Escape);
            });
            TypeFileName(dialog, scale);
        });
        ClickButton(window, "匯入 CSV…");
        ProcessEventsUntilIdle();
        EXPECT_EQ(rows(table), 3) << "a step left keeps nothing";

        WhenModal([&](QWidget *dialog) { TypeFileName(dialog, big5); });
        ClickButton(window, "匯入 CSV…");
        big5Report = labelText(window, "已匯入");
        EXPECT_EQ(rows(table), 4);
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_EQ(boxes, (QStringList{"第 2 欄：dateTime", "（沒有這一欄）", "第 5 欄：weight", "第 4 欄：waist"}));
    EXPECT_EQ(preview, (QStringList{"", "2025-01-03 07:12", "22.4", "0.0", "78.12"}));
    EXPECT_EQ(report, "已匯入 2 筆紀錄；未匯入的欄位：「\u2068comment\u2069」、「\u2068fat\u2069」；"
                      "2 筆用所填的身高；2 個數值的小數已四捨五入到一位");
    EXPECT_EQ(again, "第 4 欄：waist");
    EXPECT_EQ(big5Report, "已匯入 1 筆紀錄（Big5 編碼）");
    const std::vector<TRecord> kept = keptOf("陳大文");
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[1].TakenAt, "2025-02-10 06:58:00");
    EXPECT_EQ(kept[1].HeightTenths, 1650);
    EXPECT_EQ(kept[1].WeightTenths, 777);
    EXPECT_EQ(kept[1].WaistTenths, 845);
    EXPECT_EQ(kept[2].TakenAt, "2025-01-05 07:30:00");
    EXPECT_EQ(kept[3].TakenAt, "2025-01-03 07:12:00");
    EXPECT_EQ(kept[3].WaistTenths, std::nullopt) << "a waist of 0.0 is none";
}

// A birth date and sex set in the record window fill the main window's
// entries, and the panel says where the age came from until it is changed.
TEST_F(Keeping, TheRecordsBirthDateFillsTheAgeAndThePanelSaysSo)
{
    UserName = "林小美";
    TRecordStore store(TRecordStore::DefaultPath());
    EXPECT_EQ(store.SetFacts(store.AddPerson("林小美 "), {TSex::Female, ParseDate("2012-06-10")}), TFactsOutcome::Done);
    WhenModal([](QWidget *window) { ClickButton(window, "關閉"); });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    const std::optional<TAge> age = AgeToday(*ParseDate("2012-06-10"));
    ASSERT_TRUE(age);
    EXPECT_EQ(form->Edit4->Text(), std::to_string(age->Years));
    EXPECT_EQ(form->Edit5->Text(), std::to_string(age->Months));
    EXPECT_TRUE(form->RadioButton2->Checked());
    Analyse("155", "50");
    EXPECT_NE(form->Label17->Caption().find("年齡依出生日期 2012-06-10 計算"), String::npos) << form->Label17->Caption();
    form->Edit4->SetText("13");
    Analyse("155", "50");
    EXPECT_EQ(form->Label17->Caption().find("出生日期"), String::npos) << "a changed age is the user's own";
}

// 「存成 PDF」 saves the report under the name the dialog suggests: whose
// it is, the latest result with its standard, an adult's charts, the
// results, the sources and room for notes, on two pages; a folder that
// does not exist is told in the window, in the user's words.
TEST_F(Keeping, ThePdfButtonSavesTheReport)
{
    Keep("170", "65");
    Keep("170", "75");
    QTemporaryDir out;
    const QString pdf = out.filePath("紀錄.pdf");
    QString suggested;
    WhenModal([&](QWidget *window) {
        WhenModal([&](QWidget *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            ASSERT_NE(files, nullptr);
            suggested = EditOf(files)->text();
            TypeFileName(files, pdf);
        });
        ClickButton(window, "存成 PDF…");
        EXPECT_FALSE(labelText(window, "已存成 PDF").isEmpty());

        WhenModal([&](QWidget *dialog) { TypeFileName(dialog, out.filePath("沒有這個資料夾/紀錄.pdf")); });
        ClickButton(window, "存成 PDF…");
        EXPECT_TRUE(labelText(window, "無法儲存").contains("資料夾「" + out.filePath("沒有這個資料夾") + "」不存在"))
            << labelText(window, "無法儲存").toStdString() << ": worded as the export words it";
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_TRUE(suggested.startsWith("陳大文-BMI紀錄-") && suggested.endsWith(".pdf")) << suggested.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = PdfText(pdf);
    for (const char *held : {"陳大文", "最新結果", "BMI 25.95", "過重", "依成人標準", "22.49", "正常範圍", "BMI 趨勢",
                             "體重變化", "日期", "BMI（kg/m²）", "體重（公斤）", "資料來源", "2013", "WHO", "備註",
                             "第 1 頁", "第 2 頁"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(held))) << held << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("腰圍變化")) << "no waist was measured";
    EXPECT_EQ(PdfPageCount(pdf), 2);
}

// The print dialog's widgets as Qt's own dialog names them: the printer's
// list, and the file name where the printer is a file.
void printToFile(QWidget *dialog, const QString &path)
{
    auto *print = qobject_cast<QPrintDialog *>(dialog);
    ASSERT_NE(print, nullptr) << "not the print dialog";
    auto *printers = print->findChild<QComboBox *>("printers");
    ASSERT_NE(printers, nullptr);
    // Qt lists printing to a PDF file after the desktop's printers.
    printers->setCurrentIndex(printers->count() - 1);
    auto *file = print->findChild<QLineEdit *>("filename");
    ASSERT_NE(file, nullptr);
    file->setText(path);
    print->accept();
}

// 「列印」 opens the desktop's print dialog, and prints the report on what
// the user chooses there: here, into a PDF file, two A4 pages whose text is
// the report's. Cancelled, it prints nothing and says nothing.
TEST_F(Keeping, ThePrintButtonPrintsTheReportThroughThePrintDialog)
{
    Keep("170", "65");
    QTemporaryDir out;
    const QString printed = out.filePath("printed.pdf");
    WhenModal([&](QWidget *window) {
        WhenModal([&](QWidget *dialog) {
            EXPECT_EQ(dialog->windowTitle(), "列印");
            auto *print = qobject_cast<QPrintDialog *>(dialog);
            ASSERT_NE(print, nullptr);
            print->reject();
        });
        ClickButton(window, "列印…");
        EXPECT_TRUE(labelText(window, "已送出列印").isEmpty());
        WhenModal([&](QWidget *dialog) { printToFile(dialog, printed); });
        ClickButton(window, "列印…");
        EXPECT_FALSE(labelText(window, "已送出列印").isEmpty());
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    ASSERT_TRUE(QFile::exists(printed));
    const QString text = PdfText(printed);
    for (const char *held : {"陳大文", "最新結果", "BMI 趨勢", "資料來源", "第 2 頁"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(held))) << held << "\n" << text.toStdString();
    const QImage page = PdfPageImage(printed, 72);
    EXPECT_NEAR(page.width(), 595, 1) << "A4, the page drawn in points whatever the printer's resolution";
    EXPECT_NEAR(page.height(), 842, 1);
    EXPECT_EQ(PdfPageCount(printed), 2);
}

// The button of the window whose caption, without its mnemonic, begins
// with the words given; nullptr, and the test failed, where there is none.
QPushButton *buttonStarting(QWidget *window, const QString &words)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->isVisible() && button->text().remove('&').startsWith(words))
            return button;
    ADD_FAILURE() << "no button " << words.toStdString();
    return nullptr;
}

void press(QWidget *window, const QString &words)
{
    if (QPushButton *button = buttonStarting(window, words))
        button->click();
}

// Each row of a table, its cells joined by "|".
QStringList rowsOf(QTableView *table)
{
    QStringList listed;
    for (int row = 0; row < rows(table); ++row) {
        QStringList cells;
        for (int col = 0; col < table->model()->columnCount(); ++col)
            cells << cell(table, row, col);
        listed << cells.join('|');
    }
    return listed;
}

// The record window's list of people.
QComboBox *peopleOf(QWidget *window)
{
    for (QComboBox *box : window->findChildren<QComboBox *>())
        if (box->findText("BMI") < 0)
            return box;
    ADD_FAILURE() << "no list of people";
    return nullptr;
}

QStringList itemsOf(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// A child's results show the WHO's percentile of the BMI beside Taiwan's
// category; under 2, where the table gives no category, the WHO's words
// too; a result without a birth date, none. (The z-scores are those of
// tests/src/logic/who_expected.py's method.)
TEST_F(Keeping, AChildsTableShowsTheWhoPercentile)
{
    {
        TRecordStore store(TRecordStore::DefaultPath());
        const long long girl = store.AddPerson("林小美");
        EXPECT_EQ(store.SetFacts(girl, {TSex::Female, ParseDate("2012-06-10")}), TFactsOutcome::Done);
        TRecord results[] = {KeptResult("2021-06-10 09:00:00", 135, 29), KeptResult("2025-03-01 09:00:00", 70, 7),
                             KeptResult("2025-03-01 09:00:00", 170, 65)};
        EXPECT_TRUE(store.Keep(girl, results[0]));
        const long long baby = store.AddPerson("林寶寶");
        EXPECT_EQ(store.SetFacts(baby, {TSex::Male, ParseDate("2024-06-01")}), TFactsOutcome::Done);
        EXPECT_TRUE(store.Keep(baby, results[1]));
        EXPECT_TRUE(store.Keep(store.AddPerson("陳大文"), results[2]));
    }
    const struct
    {
        const char *name;
        QString category, growth;
    } people[] = {
        {"林小美", "正常範圍", "第 46 百分位（Z -0.10）"},
        {"林寶寶", "—", "第 1 百分位（Z -2.34），WHO：消瘦（Z < -2）"},
        {"陳大文", "正常範圍", ""},
    };
    WhenModal([&](QWidget *window) {
        QTableView *table = tableOf(window);
        EXPECT_EQ(table->model()->headerData(8, Qt::Horizontal).toString(), "WHO 百分位");
        QComboBox *box = peopleOf(window);
        ASSERT_NE(box, nullptr);
        for (const auto &person : people) {
            // Chosen with the arrow keys, as a person chooses.
            const int wanted = box->findText(person.name, Qt::MatchStartsWith);
            ASSERT_GE(wanted, 0) << person.name;
            while (box->currentIndex() != wanted)
                QTest::keyClick(box, box->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
            ProcessEventsUntilIdle();
            EXPECT_EQ(cell(table, 0, 6), person.category) << person.name;
            EXPECT_EQ(cell(table, 0, 8), person.growth) << person.name;
        }
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
}

// 「批次評估…」 asks for the class's file and where to save its assessment,
// writes it whole, and names the lines it could not read; cancelled, it
// writes nothing.
TEST_F(Keeping, TheBatchButtonAssessesAClassIntoAFile)
{
    QTemporaryDir folder;
    const QString in = folder.filePath("三年二班.csv");
    const QString out = folder.filePath("結果.csv");
    {
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("姓名,性別,出生日期,日期,身高,體重\n王小明,男,2016-09-01,2025-03-01,130.5,28\n"
                   "周小萍,X,2017-02-02,2025-03-01,125,24\n");
    }
    QString suggested;
    QString message;
    WhenModal([&](QWidget *window) {
        // Cancelled at the first dialog: nothing is written.
        WhenModal([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        ClickButton(window, "批次評估…");
        ProcessEventsUntilIdle();
        EXPECT_FALSE(QFile::exists(out));

        WhenModal([&](QWidget *open) {
            WhenModal([&](QWidget *save) {
                suggested = EditOf(save)->text();
                WhenModal([&](QWidget *box) {
                    message = Describe(box).text;
                    ClickButton(box, "OK");
                });
                TypeFileName(save, out);
            });
            TypeFileName(open, in);
        });
        ClickButton(window, "批次評估…");
        EXPECT_EQ(labelText(window, "已評估"),
                  "已評估 2 行，寫入 " + out + "；其中 1 行無法完整讀取，已在「註記」欄說明");
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_TRUE(suggested.endsWith("三年二班-評估.csv")) << suggested.toStdString();
    EXPECT_TRUE(message.contains("第 3 行：性別")) << message.toStdString();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(written.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("月齡,BMI,分類,BMI Z,身高 Z,體重 Z,註記"));
    EXPECT_TRUE(lines[1].endsWith(",101.95,16.44,正常範圍,0.34,0.10,0.31,")) << lines[1].toStdString();
}

// Two cousins who share a name: the older, born 2012-06-10, with a result
// of 2021, and the younger, born 2018-01-01, with none yet.
struct Cousins
{
    long long Older = 0;
    long long Younger = 0;
};

Cousins keepCousins()
{
    TRecordStore store(TRecordStore::DefaultPath());
    Cousins cousins{store.AddPerson("林小美"), store.AddPerson("林小美")};
    EXPECT_EQ(store.SetFacts(cousins.Older, {TSex::Female, ParseDate("2012-06-10")}), TFactsOutcome::Done);
    EXPECT_EQ(store.SetFacts(cousins.Younger, {TSex::Female, ParseDate("2018-01-01")}), TFactsOutcome::Done);
    TRecord result = KeptResult("2021-06-10 09:00:00", 135, 29);
    EXPECT_TRUE(store.Keep(cousins.Older, result));
    return cousins;
}

// The greeting answered with the name and Yes, then each of then for the
// dialogs that follow it; the dialogs seen.
std::vector<SeenDialog> greet(TForm1 &form, const QString &name, std::vector<DialogScript::Step> then = {})
{
    std::vector<DialogScript::Step> steps{DialogScript::Click("OK"),
                                          [name](QWidget *dialog) {
                                              EditOf(dialog)->setText(name);
                                              ClickButton(dialog, "OK");
                                          },
                                          DialogScript::Click("Yes")};
    steps.insert(steps.end(), then.begin(), then.end());
    DialogScript script(steps);
    form.FormActivate(&form);
    ProcessEventsUntilIdle();
    return script.seen;
}

// The main window asks which of two people of one name is meant before it
// fills in anything, then fills in and keeps for her alone; the record
// window lists her by her birth date.
TEST_F(Keeping, TheMainWindowAsksWhichOfTwoPeopleOfOneNameIsMeantAndKeepsHersApart)
{
    const Cousins cousins = keepCousins();
    QString prompt;
    QStringList listed;
    greet(*form, " 林小美　", {[&](QWidget *chooser) {
              EXPECT_FALSE(form->Edit4->Text().size()) << "nothing filled in before she is chosen";
              prompt = labelText(chooser, "有 ");
              QTableView *table = tableOf(chooser);
              listed = rowsOf(table);
              table->selectRow(1);
              // Enter takes the selection.
              QApplication::setActiveWindow(chooser);
              QTest::keyClick(table, Qt::Key_Return);
          }});
    EXPECT_EQ(prompt, "有 2 位名叫「\u2068林小美\u2069」的人，請選擇：");
    EXPECT_EQ(listed, (QStringList{"林小美|女|2012-06-10|1 筆", "林小美|女|2018-01-01|0 筆"}));
    EXPECT_EQ(form->Label6->Caption(), "林小美") << "the name without the white space around it";
    const std::optional<TAge> age = AgeToday(*ParseDate("2018-01-01"));
    ASSERT_TRUE(age);
    EXPECT_EQ(form->Edit4->Text(), std::to_string(age->Years)) << "the younger one's age, not the older one's";
    {
        DialogScript none;
        Keep("110", "19");
        ProcessEventsUntilIdle();
    }
    TRecordStore store(TRecordStore::DefaultPath());
    EXPECT_EQ(store.Count(cousins.Older), 1);
    EXPECT_EQ(store.Count(cousins.Younger), 1);

    WhenModal([&](QWidget *window) {
        QComboBox *people = peopleOf(window);
        ASSERT_NE(people, nullptr);
        EXPECT_EQ(itemsOf(people), (QStringList{"林小美（2012-06-10）", "林小美（2018-01-01）"}));
        EXPECT_EQ(people->currentText(), "林小美（2018-01-01）");
        EXPECT_EQ(rowsOf(tableOf(window)).size(), 1);
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
}

// A name of one person asks nothing; a shared one asks, and Esc there
// chooses nobody, for whom nothing is kept until the user chooses;
// 「新增一位」 makes another person of the name at the first keep.
TEST_F(Keeping, TheChooserAsksOnlyForASharedNameAndEscChoosesNobody)
{
    TRecordStore store(TRecordStore::DefaultPath());
    const long long only = store.AddPerson("王小明");
    EXPECT_EQ(greet(*form, "王小明").size(), 3u) << "no chooser for a name of one person";
    Keep("170", "65");
    EXPECT_EQ(store.Count(only), 1);

    const long long other = store.AddPerson("王小明");
    form = std::make_unique<TForm1>(nullptr);
    form->OnActivate = nullptr;
    form->Show();
    const std::vector<SeenDialog> seen =
        greet(*form, "王小明", {[](QWidget *chooser) {
                   // Keys reach the window's shortcuts once it is active.
                   QApplication::setActiveWindow(chooser);
                   QTest::keyClick(chooser, Qt::Key_Escape);
               }});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].caption, "選擇對象");
    {
        DialogScript again({[](QWidget *chooser) {
                   // Keys reach the window's shortcuts once it is active.
                   QApplication::setActiveWindow(chooser);
                   QTest::keyClick(chooser, Qt::Key_Escape);
               }});
        Keep("170", "66");
        ProcessEventsUntilIdle();
    }
    EXPECT_NE(form->Label18->Caption().find("沒有選擇是哪一位"), String::npos) << form->Label18->Caption();
    EXPECT_EQ(store.Count(only) + store.Count(other), 1) << "nothing kept for nobody";
    EXPECT_TRUE(form->Button3->Enabled()) << "the result can still be kept";

    {
        DialogScript someoneNew({[](QWidget *chooser) { press(chooser, "新增一位"); }});
        static_cast<QPushButton *>(form->Button3->Handle())->click();
        ProcessEventsUntilIdle();
    }
    const std::vector<TPersonEntry> named = store.PeopleNamed("王小明");
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named.back().Results, 1) << "the new one has the result";
    EXPECT_EQ(store.Count(only) + store.Count(other), 1);
}

// Answers the next question that deletes, which must open on 「否」: with
// yes, 「是」; else Esc, which must answer 「否」.
void answerDeleting(QString &question, bool yes)
{
    WhenModal([&question, yes](QWidget *box) {
        question = Describe(box).text;
        QPushButton *no = buttonStarting(box, "No");
        ASSERT_NE(no, nullptr);
        EXPECT_TRUE(no->isDefault()) << "a question that deletes opens on 否";
        if (yes) {
            ClickButton(box, "Yes");
            return;
        }
        QApplication::setActiveWindow(box);
        QTest::keyClick(box, Qt::Key_Escape);
        ProcessEventsUntilIdle();
        if (box->isVisible()) {
            ADD_FAILURE() << "Esc did not answer 否";
            ClickButton(box, "No");
        }
    });
}

// The record window renames a person, merges one into another and deletes
// one with every result, each question that deletes opening on 否; the
// list of people and the main window follow.
TEST_F(Keeping, ThePeopleAreRenamedMergedAndDeletedAndTheMainWindowFollows)
{
    const Cousins cousins = keepCousins();
    TRecordStore store(TRecordStore::DefaultPath());
    TRecord later = KeptResult("2024-01-10 09:00:00", 110, 19);
    ASSERT_TRUE(store.Keep(cousins.Younger, later));
    // The younger one is chosen in the main window.
    greet(*form, "林小美", {[](QWidget *chooser) {
              tableOf(chooser)->selectRow(1);
              press(chooser, "選擇");
          }});
    QString mergeQuestion, deleteQuestion;
    WhenModal([&](QWidget *window) {
        QComboBox *people = peopleOf(window);
        ASSERT_NE(people, nullptr);
        // Renamed: the box opens on the name as it is, and the name typed
        // is shown without the white space around it.
        WhenModal([](QWidget *box) {
            EXPECT_EQ(EditOf(box)->text(), "林小美");
            EditOf(box)->setText(" 林小華 ");
            ClickButton(box, "OK");
        });
        press(window, "重新命名");
        EXPECT_EQ(itemsOf(people), (QStringList{"林小美", "林小華"}));
        EXPECT_EQ(people->currentText(), "林小華");
        EXPECT_FALSE(labelText(window, "\u2068林小華\u2069 的 BMI 紀錄").isEmpty());

        // Merged into her cousin, chosen in the chooser, after 否 once.
        const auto merge = [&](bool yes) {
            WhenModal([&mergeQuestion, yes](QWidget *chooser) {
                EXPECT_EQ(rowsOf(tableOf(chooser)), QStringList{"林小美|女|2012-06-10|1 筆"});
                for (QPushButton *button : chooser->findChildren<QPushButton *>())
                    EXPECT_FALSE(button->isVisible() && button->text().contains("新增一位"));
                answerDeleting(mergeQuestion, yes);
                press(chooser, "合併到");
            });
            press(window, "合併到");
        };
        merge(false);
        EXPECT_EQ(itemsOf(people), (QStringList{"林小美", "林小華"})) << "否 merges nothing";
        merge(true);
        EXPECT_EQ(itemsOf(people), QStringList{"林小美"});
        EXPECT_EQ(rows(tableOf(window)), 2) << "her result is now her cousin's";

        // Deleted with both results, after 否 once.
        answerDeleting(deleteQuestion, false);
        press(window, "刪除此人");
        EXPECT_EQ(rows(tableOf(window)), 2) << "否 deletes nothing";
        answerDeleting(deleteQuestion, true);
        press(window, "刪除此人");
        EXPECT_EQ(rows(tableOf(window)), 0);
        EXPECT_FALSE(labelText(window, "已刪除").isEmpty());
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_TRUE(mergeQuestion.contains("「\u2068林小華\u2069」的 1 筆紀錄合併到「\u2068林小美\u2069」（2012-06-10）"))
        << mergeQuestion.toStdString();
    EXPECT_TRUE(deleteQuestion.contains("「\u2068林小美\u2069」及其全部 2 筆紀錄")) << deleteQuestion.toStdString();
    EXPECT_TRUE(store.People().empty());
    EXPECT_NE(form->Label18->Caption().find("已從紀錄刪除"), String::npos) << form->Label18->Caption();
    // The next keep is for the one person of the name there now: someone new.
    {
        DialogScript none;
        Keep("170", "65");
        ProcessEventsUntilIdle();
    }
    ASSERT_EQ(store.People().size(), 1u);
    EXPECT_EQ(store.People().front().Results, 1);
}

// A birth date after the earliest result is refused beside its entry,
// which keeps the focus, and an identical result added is kept once.
TEST_F(Keeping, ABirthDateAfterTheEarliestResultAndAnIdenticalResultAreRefused)
{
    UserName = "林小美";
    WhenModal([&](QWidget *window) {
        QApplication::setActiveWindow(window);
        enterResult("2021-06-10", "135", "29");
        press(window, "新增紀錄");
        ASSERT_EQ(rows(tableOf(window)), 1);
        WhenModal([](QWidget *entry) {
            const QList<QLineEdit *> edits = entriesOf(entry);
            ASSERT_EQ(edits.size(), 4);
            edits[0]->setText("2021-06-10");
            edits[1]->setText("135");
            edits[2]->setText("29");
            ClickButton(entry, "儲存");
        });
        press(window, "新增紀錄");
        EXPECT_EQ(rows(tableOf(window)), 1) << "the same result is kept once";
        EXPECT_FALSE(labelText(window, "2021-06-10 00:00 已有同樣身高、體重的紀錄").isEmpty());

        QLineEdit *birth = nullptr;
        for (QLineEdit *edit : window->findChildren<QLineEdit *>())
            if (edit->placeholderText() == "YYYY-MM-DD")
                birth = edit;
        ASSERT_NE(birth, nullptr);
        birth->setText("2022-01-01");
        QApplication::setActiveWindow(window);
        press(window, "儲存個人資料");
        const QString reason = "出生日期不能在最早一筆紀錄的日期之後";
        QLabel *beside = nullptr;
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->text() == reason)
                beside = label;
        ASSERT_NE(beside, nullptr) << "the reason is not shown";
        const QRect entry(birth->mapTo(window, QPoint()), birth->size());
        const QRect shown(beside->mapTo(window, QPoint()), beside->size());
        EXPECT_LT(std::abs(shown.center().y() - entry.center().y()), entry.height() / 2) << "on the entry's line";
        EXPECT_GT(shown.left(), entry.right()) << "beside the entry";
        EXPECT_TRUE(birth->hasFocus()) << "the entry keeps the focus";
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    TRecordStore store(TRecordStore::DefaultPath());
    EXPECT_FALSE(store.People().front().Facts.BirthDate) << "nothing set";
}

// The push button of the window that a screen reader knows by that name.
QPushButton *buttonOf(QWidget *window, const QString &name)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->accessibleName() == name)
            return button;
    ADD_FAILURE() << "no button " << name.toStdString();
    return nullptr;
}

// A key pressed where the focus is in the window, as the keyboard sends it.
void pressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier)
{
    QWidget *focus = window->focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, held);
}

// Two results deleted from the keyboard, then 復原 reached with Tab and
// pressed with Enter three times: the first two Enters put them back, and
// the third, once 復原 is disabled, must land on the table, never on
// 全部刪除.
TEST_F(Keeping, EnterThreeTimesOnUndoPutsBackAndDeletesNothing)
{
    Keep("170", "65");
    Keep("170", "70");
    Keep("170", "75");
    WhenModal([&](QWidget *window) {
        QTableView *table = tableOf(window);
        table->setFocus();
        table->selectRow(0);
        pressKey(window, Qt::Key_Delete);
        pressKey(window, Qt::Key_Delete);
        ASSERT_EQ(rows(table), 1);
        QPushButton *undo = buttonOf(window, "復原");
        ASSERT_NE(undo, nullptr);
        for (int tabs = 0; tabs < 20 && window->focusWidget() != undo; ++tabs)
            pressKey(window, Qt::Key_Tab);
        ASSERT_EQ(window->focusWidget(), undo) << "Tab reaches 復原";
        // Whatever opens is answered as harmlessly as it can be: a window of
        // entries with 取消, a question with No.
        SeenDialog seen;
        WhenModal([&seen](QWidget *dialog) {
            seen = Describe(dialog);
            ClickButton(dialog, seen.buttons.contains("No") ? "No" : "取消");
        });
        for (int i = 0; i < 3; ++i)
            pressKey(window, Qt::Key_Return);
        EXPECT_EQ(rows(table), 3) << "both put back, and nothing deleted";
        EXPECT_EQ(window->focusWidget(), table) << "the disabled 復原 handed the focus to the table";
        EXPECT_EQ(seen.caption, "修改紀錄") << "the third Enter corrects the selected result";
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_EQ(keptOf("陳大文").size(), 3u);
}

// The question before everything is deleted opens on No: Enter, Esc and a
// close request keep every result.
TEST_F(Keeping, TheQuestionBeforeDeletingAllKeepsEverythingUnlessYesIsChosen)
{
    Keep("170", "65");
    WhenModal([&](QWidget *window) {
        QTableView *table = tableOf(window);
        const std::pair<const char *, std::function<void(QWidget *)>> answers[] = {
            {"Enter", [](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); }},
            {"Esc", [](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); }},
            {"a close request", [](QWidget *box) { box->close(); }},
        };
        for (const auto &[how, answer] : answers) {
            bool asked = false;
            WhenModal([&, how = how, answer = answer](QWidget *box) {
                asked = true;
                answer(box);
                if (box->isVisible()) {
                    ADD_FAILURE() << how << " did not answer the question";
                    ClickButton(box, "No");
                }
            });
            ClickButton(window, "全部刪除");
            EXPECT_TRUE(asked) << how;
            EXPECT_EQ(rows(table), 1) << how;
        }
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_EQ(keptOf("陳大文").size(), 1u);
}

// The table answers Delete, Ctrl+Z and Enter as the buttons below it do;
// after a deletion the result that took the deleted one's place is
// selected, so that Delete again takes a neighbour, not the newest.
TEST_F(Keeping, TheTablesKeysDeleteUndoAndCorrectAndTheSelectionStaysInPlace)
{
    for (const char *weight : {"61", "62", "63", "64", "65"})
        Keep("170", weight);
    WhenModal([&](QWidget *window) {
        QTableView *table = tableOf(window);
        table->setFocus();
        auto weights = [&] {
            QStringList listed;
            for (int row = 0; row < rows(table); ++row)
                listed << cell(table, row, 3);
            return listed.join(' ');
        };
        auto selected = [&] {
            const QModelIndexList chosen = table->selectionModel()->selectedRows();
            return chosen.size() == 1 ? chosen.front().row() : -1;
        };
        ASSERT_EQ(weights(), "65 公斤 64 公斤 63 公斤 62 公斤 61 公斤");
        // Deleting the second selects the next older in its place; the last, the new last.
        const struct
        {
            int deleted;
            const char *left;
            int selectedAfter;
        } steps[] = {
            {1, "65 公斤 63 公斤 62 公斤 61 公斤", 1},
            {3, "65 公斤 63 公斤 62 公斤", 2},
            {0, "63 公斤 62 公斤", 0},
        };
        for (const auto &step : steps) {
            table->selectRow(step.deleted);
            pressKey(window, Qt::Key_Delete);
            EXPECT_EQ(weights(), step.left);
            EXPECT_EQ(selected(), step.selectedAfter) << step.left;
        }
        // Ctrl+Z puts back the latest deleted, selected.
        pressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(weights(), "65 公斤 63 公斤 62 公斤");
        EXPECT_EQ(selected(), 0);
        // Enter opens the selected result to correct it.
        table->selectRow(1);
        QString opened;
        WhenModal([&](QWidget *entry) {
            opened = entriesOf(entry).value(2)->text();
            ClickButton(entry, "取消");
        });
        pressKey(window, Qt::Key_Return);
        EXPECT_EQ(opened, "63");
        EXPECT_EQ(window->focusWidget(), table) << "the focus comes back to the table";
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
}

// Every button of the record window has a mnemonic letter of its own, which
// a screen reader is told as its shortcut, not read out in its name.
TEST_F(Keeping, TheRecordWindowsButtonsHaveMnemonicsThatDoNotClash)
{
    WhenModal([&](QWidget *window) {
        QMap<QString, QString> taken;
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            const QString name = button->accessibleName();
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            EXPECT_FALSE(mnemonic.isEmpty()) << name.toStdString();
            EXPECT_FALSE(name.contains('&') || name.contains('(')) << name.toStdString();
            EXPECT_FALSE(taken.contains(mnemonic.toString()))
                << name.toStdString() << " and " << taken.value(mnemonic.toString()).toStdString();
            taken.insert(mnemonic.toString(), name);
        }
        EXPECT_EQ(taken.size(), 16) << "and the three that act on the person, the batch and the goal's";
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
}

// The entry of the record window that a screen reader knows by a name
// starting with name.
QLineEdit *entryNamed(QWidget *window, const QString &name)
{
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        if (QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name).startsWith(name))
            return edit;
    ADD_FAILURE() << "no entry " << name.toStdString();
    return nullptr;
}

// An adult's goal is refused below the healthy weight of the latest height
// and by a date not ahead, each said beside it with nothing kept; a target
// index is kept as the weight it means, and the figures beside the chart
// and the weight chart's words follow it.
TEST_F(Keeping, AnAdultSetsAGoalAndIsToldWhyOneIsRefused)
{
    Keep("175", "90");
    Keep("175", "88");
    WhenModal([&](QWidget *window) {
        QApplication::setActiveWindow(window);
        QLineEdit *goal = entryNamed(window, "目標體重");
        QLineEdit *date = entryNamed(window, "目標日期");
        ASSERT_TRUE(goal && date);
        EXPECT_TRUE(labelText(window, "體重變化（依趨勢）").contains("趨勢體重 ")) << "the panel before any goal";
        const struct
        {
            const char *goal;
            const char *date;
            const char *said;
        } refused[] = {
            {"56.6", "", "不可低於 56.7 公斤（BMI 18.5）"},
            {"80", "2020-01-01", "目標日期須在今天之後"},
            {"80", "明年", "日期請寫成 2027-06-30"},
            {"八十", "", "請輸入合理的體重或 BMI"},
        };
        for (const auto &r : refused) {
            SCOPED_TRACE(r.goal);
            goal->setText(QString::fromUtf8(r.goal));
            date->setText(QString::fromUtf8(r.date));
            press(window, "設定目標");
            EXPECT_FALSE(labelText(window, QString::fromUtf8(r.said)).isEmpty());
        }
        EXPECT_FALSE(TRecordStore(TRecordStore::DefaultPath()).People().front().Goal) << "nothing refused is kept";

        QComboBox *unit = nullptr;
        for (QComboBox *box : window->findChildren<QComboBox *>())
            if (box->count() == 2 && box->itemText(1) == "BMI")
                unit = box;
        ASSERT_NE(unit, nullptr);
        unit->setCurrentIndex(1);
        goal->setText("24");
        date->setText("");
        press(window, "設定目標");
        EXPECT_FALSE(labelText(window, "已設定目標 73.5 公斤（BMI 24.00）").isEmpty());
        EXPECT_EQ(goal->text(), "73.5") << "shown as the weight kept";
        EXPECT_TRUE(labelText(window, "體重變化（依趨勢）").contains("還差 −")) << "the panel tells the projection";
        for (QComboBox *box : window->findChildren<QComboBox *>())
            if (box->count() == 3)
                box->setCurrentIndex(1);
        bool told = false;
        for (QWidget *w : window->findChildren<QWidget *>())
            told = told || w->accessibleDescription().contains("目標 73.5 公斤（BMI 24.00）：");
        EXPECT_TRUE(told) << "the weight chart's words tell the goal";
        goal->setText("");
        press(window, "設定目標");
        EXPECT_FALSE(labelText(window, "已取消目標").isEmpty());
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
    EXPECT_FALSE(TRecordStore(TRecordStore::DefaultPath()).People().front().Goal);
}

// A child is offered no goal, and told why.
TEST_F(Keeping, AChildIsToldWhyNoGoalIsOffered)
{
    UserName = "林小弟";
    TRecordStore store(TRecordStore::DefaultPath());
    store.SetFacts(store.AddPerson("林小弟"), {TSex::Male, ParseDate("2015-03-02")});
    WhenModal([&](QWidget *window) {
        EXPECT_FALSE(entryNamed(window, "目標體重")->isEnabled());
        EXPECT_FALSE(buttonStarting(window, "設定目標")->isEnabled());
        EXPECT_FALSE(labelText(window, "未滿 18 歲不設目標體重").isEmpty());
        ClickButton(window, "關閉");
    });
    static_cast<QPushButton *>(form->Button4->Handle())->click();
}

// The record window and the window of a past result's entries, each with
// every line shown, under every style they are checked in; the scaled screen's run of
// this test is the one that would see a radio button cut to its indicator
// or a drop-down list over the heading below it.
class RecordWindows : public Keeping
{
};

TEST_F(RecordWindows, NothingOverlapsAndNoCaptionIsCutUnderEveryStyle)
{
    Keep("170", "65");
    Keep("170", "75");
    const QString before = QApplication::style()->name();
    for (const QString &key : StylesToCheck()) {
        SCOPED_TRACE(key.toStdString());
        QApplication::setStyle(key);
        bool opened = false;
        WhenModal([&](QWidget *window) {
            opened = true;
            ClickButton(window, "刪除所選");
            ExpectWholeLayout(window);
            WhenModal([](QWidget *entry) {
                const QList<QLineEdit *> edits = entriesOf(entry);
                for (QLineEdit *edit : edits)
                    edit->setText("x");
                ClickButton(entry, "儲存");
                ExpectWholeLayout(entry);
                ClickButton(entry, "取消");
            });
            ClickButton(window, "新增紀錄");
            ClickButton(window, "復原");
            ClickButton(window, "關閉");
        });
        static_cast<QPushButton *>(form->Button4->Handle())->click();
        EXPECT_TRUE(opened);
    }
    QApplication::setStyle(before);
}

} // namespace
