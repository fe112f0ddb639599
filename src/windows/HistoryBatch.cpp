// The record window's 「批次評估…」: a class's CSV file assessed at once
// into another, as `BMI --assess` does, with the desktop's file dialogs.
// Nothing of it is kept in the record.
#include "History.h"

#include "ClassAssessment.h"
#include "Dialogs.h"

namespace {

// The most unreadable lines listed in the message: the rest are counted.
constexpr std::size_t kMostListed = 20;

// "三年二班-評估.csv" for "/home/me/三年二班.csv".
String assessedName(const String &path)
{
    String name = path.substr(path.find_last_of('/') + 1);
    if (const std::size_t dot = name.find_last_of('.'); dot != String::npos && dot > 0)
        name.erase(dot);
    return name + "-評估.csv";
}

} // namespace

void THistoryForm::BatchButtonClick(TObject *)
{
    const std::optional<String> chosen = AskWhichCsv("批次評估：選擇班級的 CSV 檔");
    if (!chosen)
        return;
    const String in = *chosen;
    const std::optional<String> out = AskWhereToSave("批次評估：儲存結果", "CSV", assessedName(in));
    if (!out)
        return;
    const TClassRun run = AssessClassFile(in, *out);
    if (!run.Failure.empty()) {
        ShowMessage(run.Failure);
        Tell("沒有評估：" + run.Failure);
        return;
    }
    const String done = "已評估 " + std::to_string(run.Lines) + " 行，寫入 " + *out;
    if (run.Unreadable.empty()) {
        Tell(done);
        StatusLabel->SetHint(*out);
        return;
    }
    String lines;
    for (std::size_t i = 0; i < run.Unreadable.size() && i < kMostListed; ++i)
        lines += "\n" + run.Unreadable[i];
    if (run.Unreadable.size() > kMostListed)
        lines += "\n另有 " + std::to_string(run.Unreadable.size() - kMostListed) + " 行沒有列出";
    Tell(done + "；其中 " + std::to_string(run.Unreadable.size()) + " 行無法完整讀取，已在「註記」欄說明");
    StatusLabel->SetHint(*out);
    ShowMessage(done + "。\n以下各行無法完整讀取，已在「註記」欄說明：" + lines);
}
