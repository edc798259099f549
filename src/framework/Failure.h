// The failure kinds that travel through the game as C++ exceptions. Each carries an
// error number, a message and the call frames recorded where it was raised, so the
// unhandled-error report can show where things went wrong.
#pragma once

#include <QString>
#include <QStringList>
#include <exception>

namespace framework {

class RuntimeException : public std::exception {
public:
    explicit RuntimeException(QString message = QString(), qint64 errorNumber = 0);
    const char *what() const noexcept override;

    qint64 ErrorNumber = 0;
    QString Message;
    // Call frames, outermost last; the report walks them from the last entry to the first.
    QStringList Stack;
    // The trail of handler names the exception has passed through (see RuntimeExceptionPlus).
    QString trace;

private:
    mutable QByteArray whatText;
};

#define TALLORN_FAILURE_KIND(Name, Base)                                   \
    class Name : public Base {                                             \
    public:                                                                \
        explicit Name(QString message = QString(), qint64 errorNumber = 0) \
            : Base(std::move(message), errorNumber) {}                     \
    };

TALLORN_FAILURE_KIND(IllegalCastException, RuntimeException)
TALLORN_FAILURE_KIND(KeyNotFoundException, RuntimeException)
TALLORN_FAILURE_KIND(OutOfBoundsException, RuntimeException)
TALLORN_FAILURE_KIND(OutOfMemoryException, RuntimeException)
TALLORN_FAILURE_KIND(RegExException, RuntimeException)
TALLORN_FAILURE_KIND(RegExSearchPatternException, RegExException)
TALLORN_FAILURE_KIND(ShellNotAvailableException, RuntimeException)
TALLORN_FAILURE_KIND(ShellNotRunningException, RuntimeException)
TALLORN_FAILURE_KIND(StackOverflowException, RuntimeException)
TALLORN_FAILURE_KIND(TypeMismatchException, RuntimeException)
TALLORN_FAILURE_KIND(UnsupportedFormatException, RuntimeException)
TALLORN_FAILURE_KIND(InvalidParentException, RuntimeException)
TALLORN_FAILURE_KIND(EndException, RuntimeException)
TALLORN_FAILURE_KIND(NilObjectException, RuntimeException)
TALLORN_FAILURE_KIND(KeyChainException, RuntimeException)
TALLORN_FAILURE_KIND(OLEException, RuntimeException)
TALLORN_FAILURE_KIND(RegistryAccessErrorException, RuntimeException)
TALLORN_FAILURE_KIND(SOAPException, RuntimeException)
TALLORN_FAILURE_KIND(XMLException, RuntimeException)
TALLORN_FAILURE_KIND(XMLDOMException, XMLException)
TALLORN_FAILURE_KIND(XMLReaderException, XMLException)

#undef TALLORN_FAILURE_KIND

// Standard error numbers of the common kinds, so the first report box says something useful.
constexpr qint64 kNilObjectErrorNumber = 1;
constexpr qint64 kOutOfBoundsErrorNumber = 2;
constexpr qint64 kTypeMismatchErrorNumber = 3;

[[noreturn]] void raiseNilObject(const char *what = nullptr);
[[noreturn]] void raiseOutOfBounds(qint64 index, qint64 upperBound);

} // namespace framework
