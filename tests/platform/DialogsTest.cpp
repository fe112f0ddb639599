#include "Dialogs.h"
#include "Application.h"

#include "Modal.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, key, modifiers);
}

const QString kHan = QStringLiteral("體");          // two bytes in the code page
const QString kOutsideBmp = QString::fromUcs4(U"𠀀"); // two UTF-16 units, two bytes

// The length of text in the Traditional Chinese code page, restated here
// from the rule rather than taken from the box: one byte for a character
// below U+0080 and two for any other.
std::size_t codePageBytes(const String &text)
{
    std::size_t bytes = 0;
    for (const auto c : QString::fromStdString(text).toUcs4())
        bytes += c < 0x80 ? 1 : 2;
    return bytes;
}

TEST(InputBox, ShowsCaptionPromptAndSelectedDefault)
{
    SeenDialog seen;
    QString editText;
    bool allSelected = false;
    bool centred = false;
    WhenModal([&](QWidget *dialog) {
        seen = Describe(dialog);
        editText = EditOf(dialog)->text();
        allSelected = EditOf(dialog)->selectedText() == editText;
        const QPoint centre = dialog->frameGeometry().center();
        const QPoint screen = dialog->screen()->availableGeometry().center();
        centred = (centre - screen).manhattanLength() <= 2;
        ClickButton(dialog, "OK");
    });
    EXPECT_EQ(InputBox("請輸入使用者名稱", "姓名輸入   ", "請輸入姓名"), "請輸入姓名");
    EXPECT_EQ(seen.caption, "請輸入使用者名稱");
    EXPECT_EQ(seen.text, "姓名輸入   ");
    EXPECT_EQ(seen.buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(editText, "請輸入姓名");
    EXPECT_TRUE(allSelected);
    EXPECT_TRUE(centred);
}

// Typing replaces the selected default; Enter is OK, and every way of
// backing out gives the default.
TEST(InputBox, AnswersWithTheTextOrTheDefault)
{
    const struct
    {
        const char *name;
        std::function<void(QWidget *)> answer;
        const char *result;
    } cases[] = {
        {"typed and OK", [](QWidget *d) { QTest::keyClicks(EditOf(d), "Alice"); ClickButton(d, "OK"); }, "Alice"},
        {"typed and Enter", [](QWidget *d) { TypeText(EditOf(d), "王小明"); pressKey(EditOf(d), Qt::Key_Return); }, "王小明"},
        {"emptied and OK", [](QWidget *d) { pressKey(EditOf(d), Qt::Key_Delete); ClickButton(d, "OK"); }, ""},
        {"markup kept as text", [](QWidget *d) { TypeText(EditOf(d), "<b>%s</b>"); ClickButton(d, "OK"); }, "<b>%s</b>"},
        {"typed and Cancel", [](QWidget *d) { QTest::keyClicks(EditOf(d), "Alice"); ClickButton(d, "Cancel"); }, "請輸入姓名"},
        {"typed and Esc", [](QWidget *d) { QTest::keyClicks(EditOf(d), "Alice"); pressKey(EditOf(d), Qt::Key_Escape); }, "請輸入姓名"},
        {"closed", [](QWidget *d) { QTest::keyClicks(EditOf(d), "Alice"); d->close(); }, "請輸入姓名"},
    };
    for (const auto &c : cases) {
        WhenModal(c.answer);
        EXPECT_EQ(InputBox("caption", "prompt", "請輸入姓名"), c.result) << c.name;
    }
}

// The box holds 255 bytes; whatever would pass that is cut at a character
// boundary, and text already in the box stays.
TEST(InputBox, HoldsAtMost255Bytes)
{
    const QString han127 = kHan.repeated(127);
    const struct
    {
        const char *name;
        std::function<void(QLineEdit *)> input;
        QString expected;
    } cases[] = {
        {"typing past the limit", [](QLineEdit *e) { QTest::keyClicks(e, QString("a").repeated(300)); },
         QString("a").repeated(255)},
        {"typing Chinese past the limit", [&](QLineEdit *e) { TypeText(e, kHan.repeated(130)); }, han127},
        {"127 Chinese characters fit", [&](QLineEdit *e) { e->insert(han127); }, han127},
        {"the 128th does not", [&](QLineEdit *e) { e->insert(han127 + kHan); }, han127},
        {"a paste is cut at its end",
         [](QLineEdit *e) {
             QApplication::clipboard()->setText(QString("b").repeated(300));
             pressKey(e, Qt::Key_V, Qt::ControlModifier);
         },
         QString("b").repeated(255)},
        {"a paste into the middle keeps the text after it",
         [](QLineEdit *e) {
             e->insert(QString("a").repeated(250));
             e->setCursorPosition(1);
             QApplication::clipboard()->setText("1234567890");
             pressKey(e, Qt::Key_V, Qt::ControlModifier);
         },
         "a12345" + QString("a").repeated(249)},
        {"an input-method commit is cut",
         [&](QLineEdit *e) {
             e->insert(QString("a").repeated(251));
             QInputMethodEvent preedit("體重", {});
             QApplication::sendEvent(e, &preedit);
             QInputMethodEvent commit;
             commit.setCommitString(kHan.repeated(3));
             QApplication::sendEvent(e, &commit);
         },
         QString("a").repeated(251) + kHan + kHan},
        {"a paste that repeats the text after the cursor keeps what fits",
         [](QLineEdit *e) {
             e->insert(QString("a").repeated(250));
             e->setCursorPosition(0);
             QApplication::clipboard()->setText(QString("a").repeated(10));
             pressKey(e, Qt::Key_V, Qt::ControlModifier);
         },
         QString("a").repeated(255)},
        {"an assistive technology's insertion is cut, not the text after it",
         [](QLineEdit *e) {
             e->insert(QString("a").repeated(249) + "Z");
             QAccessible::queryAccessibleInterface(e)->editableTextInterface()->insertText(0, QString(10, 'b'));
         },
         QString(5, 'b') + QString("a").repeated(249) + "Z"},
        {"a character outside the BMP fits at the edge",
         [&](QLineEdit *e) { e->insert(QString("a").repeated(253) + kOutsideBmp); },
         QString("a").repeated(253) + kOutsideBmp},
        {"and is left out whole one byte past it",
         [&](QLineEdit *e) {
             e->insert(QString("a").repeated(254));
             QInputMethodEvent commit;
             commit.setCommitString(kOutsideBmp);
             QApplication::sendEvent(e, &commit);
         },
         QString("a").repeated(254)},
    };
    for (const auto &c : cases) {
        QString text;
        WhenModal([&](QWidget *dialog) {
            QLineEdit *edit = EditOf(dialog);
            edit->clear();
            c.input(edit);
            text = edit->text();
            ClickButton(dialog, "OK");
        });
        const String result = InputBox("caption", "prompt", "");
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_EQ(QString::fromStdString(result), c.expected) << c.name;
        EXPECT_LE(codePageBytes(result), 255u) << c.name;
    }
}

// An input that does not fit at all is refused whole: the text and the
// selection that it would have replaced stay as they were.
TEST(InputBox, RefusesWholeAnInputThatDoesNotFit)
{
    const QString full = QString("a").repeated(254) + "b";
    const struct
    {
        const char *name;
        std::function<void(QLineEdit *)> input;
    } cases[] = {
        {"typed", [](QLineEdit *e) { TypeText(e, kHan); }},
        {"committed by an input method",
         [](QLineEdit *e) {
             QInputMethodEvent commit;
             commit.setCommitString(kOutsideBmp);
             QApplication::sendEvent(e, &commit);
         }},
        {"pasted",
         [](QLineEdit *e) {
             QApplication::clipboard()->setText(kHan + kHan);
             pressKey(e, Qt::Key_V, Qt::ControlModifier);
         }},
    };
    for (const auto &c : cases) {
        QString text;
        QString selected;
        WhenModal([&](QWidget *dialog) {
            QLineEdit *edit = EditOf(dialog);
            edit->setText(full);
            edit->setSelection(254, 1);
            c.input(edit);
            text = edit->text();
            selected = edit->selectedText();
            ClickButton(dialog, "OK");
        });
        EXPECT_EQ(QString::fromStdString(InputBox("caption", "prompt", "")), full) << c.name;
        EXPECT_EQ(text, full) << c.name;
        EXPECT_EQ(selected, "b") << c.name;
    }
}

// The box holds one line: a line break or a tab that reaches it by any
// route becomes a space, so the name never holds one.
TEST(InputBox, LineBreaksAndTabsBecomeSpaces)
{
    const struct
    {
        const char *name;
        std::function<void(QLineEdit *)> input;
    } cases[] = {
        {"pasted",
         [](QLineEdit *e) {
             QApplication::clipboard()->setText("a\tb\r\nc\u2028d");
             pressKey(e, Qt::Key_V, Qt::ControlModifier);
         }},
        {"committed by an input method",
         [](QLineEdit *e) {
             QInputMethodEvent commit;
             commit.setCommitString("a\nb\r\nc\td");
             QApplication::sendEvent(e, &commit);
         }},
        // As an assistive technology's edit does.
        {"set from code", [](QLineEdit *e) { e->setText("a\nb\tc\u2029d"); }},
    };
    for (const auto &c : cases) {
        WhenModal([&](QWidget *dialog) {
            EditOf(dialog)->clear();
            c.input(EditOf(dialog));
            ClickButton(dialog, "OK");
        });
        EXPECT_EQ(InputBox("caption", "prompt", ""), "a b c d") << c.name;
    }
}

// Names pasted from a spreadsheet, a document or a terminal: every control
// character becomes one space (a CR LF pair one in all), in any script, and
// the name is counted as typed; joiners and direction marks are no controls
// and stay.
TEST(InputBox, PastedControlCharactersBecomeSpaces)
{
    const struct
    {
        QString pasted;
        QString kept;
        std::size_t bytes;
    } cases[] = {
        {"王\t小明", "王 小明", 7},
        {"陳大文 王小明 \t李四", "陳大文 王小明  李四", 19},
        {"\t王小明\t", " 王小明 ", 8},
        {"a\rb\nc\r\nd\n\re", "a b c d  e", 10},
        {"甲\u2028乙\u2029丙", "甲 乙 丙", 8},
        {"x" + QString(QChar(0)) + "y\x1b\x7f\u0085\u009b\vz\f", "x y     z ", 10},
        {"שלום\tעליכם", "שלום עליכם", 19},
        {"陳\u2029محمد\r\nAli", "陳 محمد Ali", 15},
        {"👨\u200d👩\u200d👧\t\u200f王", "👨\u200d👩\u200d👧 \u200f王", 15},
    };
    for (const auto &c : cases) {
        WhenModal([&](QWidget *dialog) {
            EditOf(dialog)->clear();
            QApplication::clipboard()->setText(c.pasted);
            pressKey(EditOf(dialog), Qt::Key_V, Qt::ControlModifier);
            ClickButton(dialog, "OK");
        });
        const String name = InputBox("caption", "prompt", "");
        EXPECT_EQ(QString::fromStdString(name), c.kept) << c.pasted.toStdString();
        EXPECT_EQ(codePageBytes(name), c.bytes) << c.pasted.toStdString();
    }
}

// A screen reader hears that the name box and the message boxes hold the
// program until they are answered.
TEST(InputBox, TheDialogsSayTheyAreModal)
{
    for (const auto &open : std::vector<std::function<void()>>{
             [] { InputBox("請輸入使用者名稱", "姓名輸入   ", "請輸入姓名"); },
             [] { ShowMessage("歡迎使用BIM運算程式"); },
         }) {
        QAccessible::Role role = QAccessible::NoRole;
        bool modal = false;
        WhenModal([&](QWidget *dialog) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(dialog);
            role = accessible->role();
            modal = accessible->state().modal;
            dialog->close();
        });
        open();
        EXPECT_EQ(role, QAccessible::Dialog);
        EXPECT_TRUE(modal);
    }
}

// The dialogs keep the desktop's face for their text. The colour emoji font
// once stood in for it through a substitution of the desktop font's alias,
// which drew every letter as nothing and made the name box 32,769 pixels
// wide. An emoji that the face lacks still comes in colour, from the emoji
// font that the package brings.
TEST(InputBox, TheDialogsKeepTheDesktopsFaceAndShowEmojiInColour)
{
    QString face;
    int width = 0;
    WhenModal([&](QWidget *dialog) {
        face = QFontInfo(EditOf(dialog)->font()).family();
        width = dialog->sizeHint().width();
        ClickButton(dialog, "OK");
    });
    InputBox("請輸入使用者名稱", "姓名輸入   ", "請輸入姓名");
    EXPECT_NE(face, "Noto Color Emoji");
    EXPECT_LT(width, 1000);

    int coloured = 0;
    WhenModal([&](QWidget *dialog) {
        QLineEdit *edit = EditOf(dialog);
        edit->deselect();
        // Inside the frame, which may be drawn in the desktop's accent colour.
        const QImage image = edit->grab(edit->rect().adjusted(4, 4, -4, -4)).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                coloured += c.hsvSaturation() > 128 && c.value() > 128;
            }
        ClickButton(dialog, "OK");
    });
    InputBox("請輸入使用者名稱", "姓名輸入   ", "🍎🚀");
    EXPECT_GT(coloured, 30) << "the apple and the rocket are drawn in their colours";
}

TEST(InputBox, TheBoxIsNamedByItsPrompt)
{
    QString name;
    WhenModal([&](QWidget *dialog) {
        name = QAccessible::queryAccessibleInterface(EditOf(dialog))->text(QAccessible::Name);
        ClickButton(dialog, "OK");
    });
    InputBox("請輸入使用者名稱", "姓名輸入   ", "請輸入姓名");
    EXPECT_EQ(name, "姓名輸入");
}

TEST(InputBox, ADefaultTooLongForTheBoxIsCutAtACharacter)
{
    QString text;
    WhenModal([&](QWidget *dialog) {
        text = EditOf(dialog)->text();
        ClickButton(dialog, "Cancel");
    });
    const String longDefault = ("a" + kHan.repeated(200)).toStdString();
    EXPECT_EQ(InputBox("c", "p", longDefault), longDefault);
    EXPECT_EQ(text, "a" + kHan.repeated(127));
}

TEST(SaveDialog, AnswersTheChosenFileWithItsExtensionOrNothing)
{
    TSaveDialog dialog;
    dialog.Title = "匯出紀錄";
    dialog.FileName = "/tmp/BMI紀錄.csv";
    dialog.Filter = "CSV 檔案 (*.csv)|*.csv";
    dialog.DefaultExt = "csv";
    WhenModal([](QWidget *window) {
        auto *files = qobject_cast<QFileDialog *>(window);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), "匯出紀錄");
        EXPECT_EQ(files->nameFilters(), QStringList{"CSV 檔案 (*.csv)"});
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
        TypeFileName(files, "/tmp/紀錄");
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/tmp/紀錄.csv") << "the extension is added to a name typed without one";

    WhenModal([](QWidget *window) { static_cast<QDialog *>(window)->reject(); });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/tmp/紀錄.csv") << "a cancelled dialog changes nothing";
}

// The dialog opens only a file that exists: Qt's own dialog refuses any
// other name with a message of its own, before it answers.
TEST(OpenDialog, AnswersAnExistingFileOrNothing)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath("紀錄.csv");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TOpenDialog dialog;
    dialog.Title = "匯入紀錄";
    dialog.FileName = folder.path().toStdString();
    dialog.Filter = "CSV 檔案 (*.csv)|*.csv";
    WhenModal([&](QWidget *window) {
        auto *files = qobject_cast<QFileDialog *>(window);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), "匯入紀錄");
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFile);
        TypeFileName(files, existing);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, existing.toStdString());

    WhenModal([](QWidget *window) { static_cast<QDialog *>(window)->reject(); });
    EXPECT_FALSE(dialog.Execute());
}

} // namespace
