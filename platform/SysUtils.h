// Text, exceptions and text-to-integer conversion shared by the layer and the program.
#pragma once

#include <exception>
#include <functional>
#include <string>

// Text is UTF-8 throughout, so Chinese texts need no code-page juggling.
using String = std::string;

// The base of every exception that the layer reports to the user. Its
// message is what the report box shows.
class Exception : public std::exception
{
public:
    explicit Exception(String message) : Message(std::move(message)) {}
    const char *what() const noexcept override { return Message.c_str(); }

    String Message;
};

// Raised when text cannot be converted to the type asked for. Text is the
// text as given, which the message quotes.
class EConvertError : public Exception
{
public:
    explicit EConvertError(String message, String text = {}) : Exception(std::move(message)), Text(std::move(text))
    {
    }

    String Text;
};

// Raised to unwind a handler without a report: the application is ending,
// so the dialog that the handler waited in or wanted to open will never
// be answered. The dispatch of handlers swallows it.
class EAbort : public Exception
{
public:
    using Exception::Exception;
};

// Converts text to a 32-bit signed integer: leading spaces, at most one sign,
// then decimal digits or a hexadecimal number introduced by "$", "x", "X",
// "0x" or "0X", and nothing after the digits. A hexadecimal number must fit in
// 32 bits and is taken as those bits. Raises EConvertError otherwise.
int StrToInt(const String &text);

// Text without the blanks (spaces and tabs) around it, as an entry or a
// field is read: what a person typed or pasted often has them.
String TrimBlanks(const String &text);

// Text set apart as a bidirectional isolate: between a first strong isolate
// and its pop, it runs in the direction of its own first strong character,
// and neither turns the text around it nor is turned by it. A right-to-left
// name inside a left-to-right sentence, or a direction mark typed into a
// quoted entry, then stays where it stands.
String Isolated(const String &text);

// Stops the program at a programming error, in every build: it writes the
// message, which should tell the caller what it forgot to do, to standard
// error and aborts, so that a misused call never runs on with bad state.
[[noreturn]] void ProgrammingError(const String &message);

// Checks a precondition that only a fault in the calling code can break.
// Unlike assert it is never compiled out, since every build ships with
// NDEBUG; message says what the caller must do instead.
inline void Verify(bool condition, const char *message)
{
    if (!condition)
        ProgrammingError(message);
}

// Runs an action when the program's static objects are torn down, after the
// application has destroyed its windows. A unit declares one at namespace
// scope after the variables that it clears, so it runs before they are destroyed.
class TUnitFinalization
{
public:
    explicit TUnitFinalization(std::function<void()> action) : action_(std::move(action)) {}
    ~TUnitFinalization() { action_(); }
    TUnitFinalization(const TUnitFinalization &) = delete;
    TUnitFinalization &operator=(const TUnitFinalization &) = delete;

private:
    std::function<void()> action_;
};
