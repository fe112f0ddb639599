#include "Dialogs.h"

#include "DialogsQt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr std::size_t kInputBoxLimit = 255;

// The input box is wide enough for this many average characters before it
// scrolls, about a long name in Latin letters.
constexpr int kInputBoxColumns = 40;

// The bytes that the unit at i of text takes in the code page, counted
// without encoding the text again: one for a unit below U+0080, two for any
// other character, a surrogate pair included (its second unit counts none).
std::size_t unitCost(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.unicode() < 0x80)
        return 1;
    if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())
        return 0;
    return 2;
}

std::size_t byteLength(const QString &text)
{
    std::size_t bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes += unitCost(text, i);
    return bytes;
}

// Tabs from a spreadsheet, line and paragraph separators and every other
// control character (C0, DEL and C1) would show as a gap, a box or nothing
// in a one-line name, so each is taken as a space, as line breaks are.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The box holds one line: every control character in text that reaches it,
// a CR LF pair taken as one line break, becomes one space.
QString oneLine(const QString &text, int *pos = nullptr)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isControl(c)) {
            result += c;
            continue;
        }
        result += QLatin1Char(' ');
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            if (pos && *pos > result.size())
                --*pos;
            ++i;
        }
    }
    return result;
}

// The number of leading units that a and b share.
qsizetype commonPrefix(const QString &a, const QString &b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype n = 0;
    while (n < shorter && a.at(n) == b.at(n))
        ++n;
    return n;
}

// Keeps the edit box to one line within its byte limit, whichever way text
// arrives: typed, pasted, dropped or committed by an input method. What was
// just put in ends at the cursor, so text that passes the limit is cut from
// there backwards, a whole character at a time. When nothing of it would be
// left, the input is refused whole, so that the text and the selection it
// would have replaced stay as they were.
class TOneLineByteLimitValidator : public QValidator
{
public:
    TOneLineByteLimitValidator(std::size_t limit, QLineEdit *edit) : QValidator(edit), limit_(limit)
    {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString &text) {
            // Text set from code, and so an assistive technology's edit,
            // goes through validate(), but Qt keeps it even when validate()
            // refuses it; the refusal is enforced here.
            QString checked = text;
            int pos = edit->cursorPosition();
            if (validate(checked, pos) == Invalid)
                checked = previous_;
            if (checked != text) {
                edit->setText(checked);
                return;
            }
            // The text before each change shows where the next change began.
            previous_ = text;
        });
    }

    State validate(QString &input, int &pos) const override
    {
        input = oneLine(input, &pos);
        std::size_t bytes = byteLength(input);
        if (bytes <= limit_)
            return Acceptable;
        // What was put in ends at the cursor; but text set from code (an
        // assistive technology's edit) leaves the cursor at the end, and
        // then it ends where the old text's end begins again.
        const qsizetype shorter = std::min(input.size(), previous_.size());
        const qsizetype prefix = commonPrefix(input, previous_);
        int end = pos;
        if (pos == input.size()) {
            qsizetype suffix = 0;
            while (suffix < shorter - prefix
                   && input.at(input.size() - 1 - suffix) == previous_.at(previous_.size() - 1 - suffix))
                ++suffix;
            end = int(input.size() - suffix);
            if (end < input.size() && end > 0 && input.at(end).isLowSurrogate() && input.at(end - 1).isHighSurrogate())
                ++end;
        }
        // It began where the new text first differs from the old, and no
        // later than the text grew by before its end: a paste that repeats
        // the text after it would otherwise seem to begin further on.
        int start = int(std::min<qsizetype>(prefix, end));
        if (input.size() > previous_.size())
            start = std::max(0, std::min(start, int(end - (input.size() - previous_.size()))));
        if (start > 0 && input.at(start - 1).isHighSurrogate())
            --start;
        // Counted down as characters are let go, and cut once, so that a
        // long paste costs time in proportion to its length.
        pos = end;
        int cut = pos;
        while (bytes > limit_ && cut > start) {
            const int width =
                cut - start >= 2 && input.at(cut - 1).isLowSurrogate() && input.at(cut - 2).isHighSurrogate() ? 2 : 1;
            for (int i = 1; i <= width; ++i)
                bytes -= unitCost(input, cut - i);
            cut -= width;
        }
        input.remove(cut, pos - cut);
        pos = cut;
        return bytes <= limit_ && pos > start ? Acceptable : Invalid;
    }

private:
    std::size_t limit_;
    QString previous_;
};

} // namespace

String InputBox(const String &caption, const String &prompt, const String &defaultText)
{
    QDialog dialog;
    PrepareDialogWindow(dialog, QString::fromStdString(caption));

    auto *layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QString promptText = QString::fromStdString(prompt);
    auto *promptLabel = new TWrappingLabel(promptText, TextWidthLimit(*layout), TextHeightLimit() / 2);

    auto *edit = new QLineEdit;
    auto *validator = new TOneLineByteLimitValidator(kInputBoxLimit, edit);
    edit->setValidator(validator);
    // The validator holds text set from code to the same rule: a default
    // too long for the box keeps the start that fits.
    edit->setText(QString::fromStdString(defaultText));
    edit->selectAll();
    edit->setMinimumWidth(QFontMetrics(edit->font()).averageCharWidth() * kInputBoxColumns);
    // The prompt names the box for assistive technology, without the blanks
    // that pad it on screen.
    promptLabel->setBuddy(edit);
    edit->setAccessibleName(promptText.trimmed());

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    for (QAbstractButton *button : buttons->buttons())
        button->setIcon(QIcon());
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    layout->addWidget(promptLabel);
    layout->addWidget(edit);
    layout->addWidget(buttons);

    edit->setFocus();
    if (ExecModal(dialog) == QDialog::Accepted)
        return edit->text().toStdString();
    return defaultText;
}

namespace {

// Shows a file dialog set up by setUp, starting at fileName with the
// filter's descriptions; the chosen file, or nothing when it was cancelled.
std::optional<String> chooseFile(const String &title, const String &fileName, const String &filter,
                                 const std::function<void(QFileDialog &)> &setUp)
{
    QStringList filters;
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    // Qt reads the patterns from the description itself.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts.at(i);
    QFileDialog dialog(nullptr, QString::fromStdString(title), QString::fromStdString(fileName));
    setUp(dialog);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace

bool TSaveDialog::Execute()
{
    const std::optional<String> chosen = chooseFile(Title, FileName, Filter, [this](QFileDialog &dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    });
    if (chosen)
        FileName = *chosen;
    return chosen.has_value();
}

bool TOpenDialog::Execute()
{
    const std::optional<String> chosen = chooseFile(Title, FileName, Filter, [](QFileDialog &dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    });
    if (chosen)
        FileName = *chosen;
    return chosen.has_value();
}
