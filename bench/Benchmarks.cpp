// Micro-benchmarks, each printed beside its yardstick as a ratio.
#include "BMI.h"
#include "Dialogs.h"
#include "HandBuilt.h"
#include "Identity.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both ends of the signed 32-bit range are here, beside a leading blank, leading zeros and a plus
// sign. strtol in base 10 reads each of these to its end.
const std::vector<String> kDecimal = {"0", "170", " 65", "-2147483648", "2147483647", "000123", "+42", "99999"};
// Of these prefixes strtol in base 16 knows 0x and 0X: "0xFF" gives it 255, while at "$AA" it
// stops on the first character and returns 0.
const std::vector<String> kHex = {"$AA", "0xFF", "x7FFFFFFF", "$FFFFFFFF", "-$10", "0X1234abcd"};
// strtol does not refuse a text but reads as far as it can: "1.70" yields 1 and "170cm" yields
// 170. 2147483648 is one above the largest signed 32-bit value.
const std::vector<String> kRefused = {"", "170 ", "1.70", "170cm", "2147483648", "$", "１７０", "abc"};

// One iteration converts the whole list, so the time reported is per list and not per text.
// StrtolOn does the same, which lets the two be divided.
void StrToIntOn(benchmark::State &state, const std::vector<String> &texts)
{
    for (auto _ : state)
        for (const String &text : texts) {
            // Caught inside the inner loop, so that a refused text does not cut the pass short;
            // the cost of the throw is part of the time.
            try {
                benchmark::DoNotOptimize(StrToInt(text));
            } catch (const EConvertError &) {
            }
        }
}

void StrtolOn(benchmark::State &state, const std::vector<String> &texts, int base)
{
    for (auto _ : state)
        for (const String &text : texts) {
            // The stop position is kept as a result too, since a caller of strtol needs it to tell
            // whether the whole text was read.
            char *end = nullptr;
            benchmark::DoNotOptimize(std::strtol(text.c_str(), &end, base));
            benchmark::DoNotOptimize(end);
        }
}

// The word after the function becomes the part behind the slash, as in "StrToIntOn/decimal". main
// looks times up by these names, and a renamed entry drops out of the ratios without a message.
BENCHMARK_CAPTURE(StrToIntOn, decimal, kDecimal);
BENCHMARK_CAPTURE(StrtolOn, decimal, kDecimal, 10);
BENCHMARK_CAPTURE(StrToIntOn, hexadecimal, kHex);
BENCHMARK_CAPTURE(StrtolOn, hexadecimal, kHex, 16);
BENCHMARK_CAPTURE(StrToIntOn, refused, kRefused);
BENCHMARK_CAPTURE(StrtolOn, refused, kRefused, 10);

void Analysis(benchmark::State &state)
{
    TForm1 form(nullptr);
    form.OnActivate = nullptr;
    form.Edit1->SetText("170");
    form.Edit2->SetText("65");
    // Fetched once, so that the loop times the click and what it sets off, not the form's
    // construction. The cast is unchecked: the handle has to be a QPushButton.
    auto *button = static_cast<QPushButton *>(form.Button1->Handle());
    for (auto _ : state)
        button->click();
    benchmark::DoNotOptimize(BMIValue);
}
// The unit matters beyond the display: main compares this time with 50 as microseconds.
BENCHMARK(Analysis)->Unit(benchmark::kMicrosecond);

void WindowFromDefinition(benchmark::State &state)
{
    // Destruction falls inside the iteration here and in WindowByHand, so both sides pay for
    // building and tearing down.
    for (auto _ : state) {
        TForm1 form(nullptr);
        benchmark::DoNotOptimize(form.Edit1);
    }
}
void WindowByHand(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> window(BuildWindowByHand());
        benchmark::DoNotOptimize(window.get());
    }
}
BENCHMARK(WindowFromDefinition)->Unit(benchmark::kMicrosecond);
BENCHMARK(WindowByHand)->Unit(benchmark::kMicrosecond);

// A paste into the name box, whose byte limit cuts it to 255 bytes: run
// inside the box's own modal loop, with text of the given length in bytes.
void NameBoxPaste(benchmark::State &state, const QString &unit, int unitBytes)
{
    // The count shrinks as the unit grows: 1024 with a unit of 2 gives 512 copies, with a unit of
    // 1 gives 1024.
    const QString text = unit.repeated(int(state.range(0) / unitBytes));
    // Queued before InputBox is called, because that call blocks; the timer fires once the box's
    // loop runs. The captured references stay valid as this function is still waiting there.
    QTimer::singleShot(0, [&state, &text] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *edit = dialog->findChild<QLineEdit *>();
        for (auto _ : state) {
            // Emptied each time, so that every insert meets an empty box instead of one already
            // full.
            edit->clear();
            edit->insert(text);
        }
        // Ends the modal loop, without which InputBox would not return and the run would hang.
        dialog->reject();
    });
    InputBox("caption", "prompt", "");
}
BENCHMARK_CAPTURE(NameBoxPaste, ascii, QStringLiteral("a"), 1)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(NameBoxPaste, chinese, QStringLiteral("體"), 2)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// Keeps each run's time so that the pairs can be printed as ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The usual table is still printed. Times are per iteration in the benchmark's own unit,
        // and a name reported again overwrites its earlier time.
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    // The 0 keeps a platform already set in the environment. Qt reads the variable when its
    // application object is created, so this precedes Initialize.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize(BmiProgram());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Prints nothing unless both runs took place, as when a filter picks out a few benchmarks. The
    // times must share a unit: 150 us against 120 us gives 1.25, which still meets a target of
    // 1.25.
    auto ratio = [&](const std::string &ours, const std::string &yardstick, double target, const char *what) {
        if (!reporter.times.count(ours) || !reporter.times.count(yardstick))
            return;
        const double r = reporter.times[ours] / reporter.times[yardstick];
        std::cout << what << ": " << r << " (target at most " << target << ": " << (r <= target ? "met" : "NOT met")
                  << ")\n";
    };
    std::cout << "\nRatios\n";
    ratio("StrToIntOn/decimal", "StrtolOn/decimal", 1.0, "StrToInt / strtol, decimal");
    ratio("StrToIntOn/hexadecimal", "StrtolOn/hexadecimal", 1.0, "StrToInt / strtol, hexadecimal");
    ratio("StrToIntOn/refused", "StrtolOn/refused", 1.0, "StrToInt / strtol, refused texts");
    ratio("WindowFromDefinition", "WindowByHand", 1.25, "window from its definition / built by hand");
    // Linear work makes the 1024 times longer paste about 1024 times slower.
    ratio("NameBoxPaste/ascii/1048576", "NameBoxPaste/ascii/1024", 2048, "1 MiB / 1 KiB paste into the name box, ASCII");
    // 524,288 characters against 512, again 1024 times as many; the target of 2048 leaves a factor
    // of two for noise.
    ratio("NameBoxPaste/chinese/1048576", "NameBoxPaste/chinese/1024", 2048,
          "1 MiB / 1 KiB paste into the name box, Chinese");
    // Stored in microseconds, so 100000 is the 100 ms limit and dividing by 1000 gives
    // milliseconds.
    for (const char *paste : {"NameBoxPaste/ascii/1048576", "NameBoxPaste/chinese/1048576"})
        if (reporter.times.count(paste))
            std::cout << paste << ": " << reporter.times[paste] / 1000 << " ms (target under 100 ms: "
                      << (reporter.times[paste] < 100000 ? "met" : "NOT met") << ")\n";
    if (reporter.times.count("Analysis"))
        std::cout << "one analysis: " << reporter.times["Analysis"] << " us (target under 50 us: "
                  << (reporter.times["Analysis"] < 50 ? "met" : "NOT met") << ")\n";
    // A missed target shows in the printed text alone; the exit status stays 0.
    return 0;
}
