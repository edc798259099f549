// Trace texts and kind names of failures. The trace is kept in the failure object itself,
// which gives every failure its own trace by identity, as a table keyed by the object would.
#include "model/RuntimeExceptionPlus.h"

#include <exception>

namespace RuntimeExceptionPlus {

namespace {
// Rethrowing the exception being handled keeps its own kind. Called outside a handler (a
// misuse) there is none to rethrow, and a bare `throw;` would end the program: raise a
// copy of the failure instead, so it still reaches the report.
[[noreturn]] void raiseAgain(framework::RuntimeException &failure)
{
    if (std::current_exception())
        throw;
    throw failure;
}
} // namespace

void Cascade(framework::RuntimeException &failure, const QString &name)
{
    failure.trace = stackTrace(failure) + lineEnd + name;
    raiseAgain(failure);
}

void Cascade(framework::RuntimeException *failure, const QString &name)
{
    if (!failure)
        framework::raiseNilObject();
    failure->trace = stackTrace(*failure) + lineEnd + name;
    raiseAgain(*failure);
}

QString stackTrace(const framework::RuntimeException &failure)
{
    return failure.trace;
}

void setStackTrace(framework::RuntimeException &failure, const QString &text)
{
    failure.trace = text;
}

QString type(const framework::RuntimeException &failure)
{
    using namespace framework;
    const RuntimeException *f = &failure;
    if (dynamic_cast<const IllegalCastException *>(f))
        return QStringLiteral("IllegalCastException");
    if (dynamic_cast<const KeyNotFoundException *>(f))
        return QStringLiteral("KeyNotFoundException");
    if (dynamic_cast<const OutOfBoundsException *>(f))
        return QStringLiteral("OutOfBoundsException");
    if (dynamic_cast<const OutOfMemoryException *>(f))
        return QStringLiteral("OutOfMemoryException");
    if (dynamic_cast<const RegExSearchPatternException *>(f))
        return QStringLiteral("RegExSearchPatternException");
    if (dynamic_cast<const RegExException *>(f))
        return QStringLiteral("RegExException");
    if (dynamic_cast<const ShellNotAvailableException *>(f))
        return QStringLiteral("ShellNotAvailableException");
    if (dynamic_cast<const ShellNotRunningException *>(f))
        return QStringLiteral("ShellNotRunningException");
    if (dynamic_cast<const StackOverflowException *>(f))
        return QStringLiteral("StackOverflowException");
    if (dynamic_cast<const TypeMismatchException *>(f))
        return QStringLiteral("TypeMismatchException");
    if (dynamic_cast<const UnsupportedFormatException *>(f))
        return QStringLiteral("UnsupportedFormatException");
    if (dynamic_cast<const InvalidParentException *>(f))
        return QStringLiteral("InvalidParentException");
    if (dynamic_cast<const EndException *>(f))
        return QStringLiteral("EndException");
    if (dynamic_cast<const NilObjectException *>(f))
        return QStringLiteral("NilObjectException");
    if (dynamic_cast<const KeyChainException *>(f))
        return QStringLiteral("KeyChainException");
    if (dynamic_cast<const OLEException *>(f))
        return QStringLiteral("OLEException");
    if (dynamic_cast<const RegistryAccessErrorException *>(f))
        return QStringLiteral("RegistryAccessErrorException");
    if (dynamic_cast<const SOAPException *>(f))
        return QStringLiteral("SOAPException");
    if (dynamic_cast<const XMLDOMException *>(f))
        return QStringLiteral("XMLDOMException");
    if (dynamic_cast<const XMLReaderException *>(f))
        return QStringLiteral("XMLReaderException");
    if (dynamic_cast<const XMLException *>(f))
        return QStringLiteral("XMLException");
    return QStringLiteral("Unknown exception type (possibly from a plugin)");
}

} // namespace RuntimeExceptionPlus
