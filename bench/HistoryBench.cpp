// The record window on a long record: opening it on a person of 100,000
// results against one of 1,000, each in a record of its own, in pairs whose
// order is drawn at random, so that a busy moment of the machine falls on
// both sides of a ratio alike; then paging the table of 100,000 to its end,
// as scrolling does, the cost of the first pages against the last.
// Usage: history_bench [pairs] [pagings]
#include "History.h"
#include "Identity.h"
#include "Records.h"

#include <QApplication>
#include <QTableView>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <vector>

namespace {

const String kName = "陳大文";
constexpr int kMany = 100000;
constexpr int kFew = 1000;
// Pages whose cost is taken as that of the first, or of the last, pages.
constexpr std::size_t kEndPages = 5;

// A record at path whose one person has count results, the first kept
// through the store, which makes the file as the program makes it, the
// others in one statement: as many keeps, each synced, would take hours.
void fill(const String &path, int count)
{
    TRecord first;
    first.TakenAt = "2000-01-01 00:00:00";
    first.HeightTenths = 1700;
    first.WeightTenths = 650;
    TRecordStore(path).Keep(TRecordStore(path).AddPerson(kName), first);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const String sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       std::to_string(count - 1) +
                       ") INSERT INTO results (person_id, taken_at, height_tenths, weight_tenths, age_years, "
                       "age_months, sex, waist_tenths) SELECT 1, datetime('2000-01-01', '+' || i || ' hours'), "
                       "1500 + i % 400, 450 + i % 500, 20 + i % 60, i % 12, CASE i % 2 WHEN 0 THEN 'M' ELSE 'F' END, "
                       "700 + i % 300 FROM n";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cerr << "history_bench: filling the record failed: " << sqlite3_errmsg(db) << "\n";
        std::exit(1);
    }
    sqlite3_close(db);
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Opens the window as 「歷史紀錄」 does, with a store made afresh, until it
// has been drawn; the milliseconds it took.
double openOnce(const String &path)
{
    const auto start = std::chrono::steady_clock::now();
    TRecordStore store(path);
    THistoryForm window(nullptr, 1, kName, store);
    window.Show();
    window.Handle()->repaint();
    QApplication::processEvents();
    return msSince(start);
}

// "min median max" of values.
String spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    char text[96];
    std::snprintf(text, sizeof text, "min %.3f, median %.3f, max %.3f", values.front(), median, values.back());
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The largest the process has been, in KiB.
long peakKiB()
{
    std::ifstream status("/proc/self/status");
    for (String line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Pages the window's table to its end, as the user's scrolling does, each
// page until the table has drawn it (only the table: the rest of the window
// stays as it was); the milliseconds of each page.
std::vector<double> pageToEnd(const String &path)
{
    TRecordStore store(path);
    THistoryForm window(nullptr, 1, kName, store);
    window.Show();
    QApplication::processEvents();
    auto &table = *static_cast<QTableView *>(window.ResultsGrid->Handle());
    std::vector<double> pages;
    while (window.ResultsGrid->MoreRows()) {
        const int before = window.ResultsGrid->RowCount();
        const auto start = std::chrono::steady_clock::now();
        table.scrollToBottom();
        // Reaching the end asks for the next page at once; the events
        // after it lay the rows out.
        while (window.ResultsGrid->RowCount() == before)
            QApplication::processEvents();
        QApplication::processEvents();
        table.viewport()->repaint();
        pages.push_back(msSince(start));
    }
    if (window.ResultsGrid->RowCount() != kMany + 1) {
        std::cerr << "history_bench: the table holds " << window.ResultsGrid->RowCount() - 1 << " results, not "
                  << kMany << "\n";
        std::exit(1);
    }
    return pages;
}

// One paging to the end: its pages, the median of the first and of the last
// few, and the whole, in milliseconds.
struct TPaging
{
    std::size_t Pages;
    double First, Last, Total;
};

TPaging pagedToEnd(const String &path)
{
    const std::vector<double> pages = pageToEnd(path);
    TPaging paging{pages.size(), median({pages.begin(), pages.begin() + kEndPages}),
                   median({pages.end() - kEndPages, pages.end()}), 0};
    for (const double page : pages)
        paging.Total += page;
    return paging;
}

} // namespace

int main(int argc, char **argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 20;
    const int pagings = argc > 2 ? std::atoi(argv[2]) : 3;
    if (pairs < 1 || pagings < 1) {
        std::cerr << "usage: history_bench [pairs] [pagings]\n";
        return 2;
    }
    String folder = (std::filesystem::temp_directory_path() / "bmi-history-bench-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 1;
    const String many = folder + "/many/records.sqlite3", few = folder + "/few/records.sqlite3";
    fill(many, kMany);
    fill(few, kFew);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize(BmiProgram());

    // Two pairs not counted, so that both files are in the cache.
    std::mt19937 coin(std::random_device{}());
    std::vector<double> manyMs, fewMs, ratios;
    for (int pair = -2; pair < pairs; ++pair) {
        double m = 0, f = 0;
        if (coin() % 2) {
            m = openOnce(many);
            f = openOnce(few);
        } else {
            f = openOnce(few);
            m = openOnce(many);
        }
        if (pair < 0)
            continue;
        manyMs.push_back(m);
        fewMs.push_back(f);
        ratios.push_back(m / f);
    }
    std::printf("opening the record window (%d pairs, random order in each): 100,000 results %.2f ms, "
                "1,000 results %.2f ms (medians)\n",
                pairs, median(manyMs), median(fewMs));
    std::cout << "  ratio 100,000 / 1,000 per pair: " << spread(ratios) << " (target: median at most 1.10)\n";

    // Each paging to the end gives the ratio of its last pages to its first.
    std::vector<double> pageRatios, totals, firsts, lasts;
    std::size_t pageCount = 0;
    for (int run = 0; run < pagings; ++run) {
        const TPaging paging = pagedToEnd(many);
        pageCount = paging.Pages;
        firsts.push_back(paging.First);
        lasts.push_back(paging.Last);
        pageRatios.push_back(paging.Last / paging.First);
        totals.push_back(paging.Total / 1000);
    }
    std::printf("paging the table of 100,000 results to its end (%d runs of %zu pages): a page %.2f ms first, "
                "%.2f ms last (medians of %zu pages), the whole %.1f s; peak memory %ld KiB\n",
                pagings, pageCount, median(firsts), median(lasts), kEndPages, median(totals), peakKiB());
    std::cout << "  ratio last page / first per run: " << spread(pageRatios)
              << " (target: each page costs what the first did)\n";
    std::filesystem::remove_all(folder);
}
