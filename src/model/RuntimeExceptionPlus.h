// The error cascade: each method with a handler appends its name to the failure's trace
// and raises the same failure again, so the report can show the road it travelled.
//
//   void Window1::NewGame() try { ... } catch (framework::RuntimeException &e) {
//       RuntimeExceptionPlus::Cascade(e, "Window1.NewGame");
//   }
#pragma once

#include "framework/Failure.h"

namespace RuntimeExceptionPlus {

// Appends a line end and the name to the failure's trace and rethrows the failure that is
// being handled (call it only from inside the catch block that caught it).
[[noreturn]] void Cascade(framework::RuntimeException &failure, const QString &name);
// The same for a failure held by pointer: an absent failure raises NilObjectException instead.
[[noreturn]] void Cascade(framework::RuntimeException *failure, const QString &name);

QString stackTrace(const framework::RuntimeException &failure);
void setStackTrace(framework::RuntimeException &failure, const QString &text);

// The name of the failure's kind ("NilObjectException", ...).
QString type(const framework::RuntimeException &failure);

// The line end of reports and traces.
inline const QString lineEnd = QStringLiteral("\n");

} // namespace RuntimeExceptionPlus
