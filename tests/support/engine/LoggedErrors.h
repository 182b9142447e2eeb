#pragma once

#include <string>

// Every test of the engine and the application fails when it logged an error-level line it
// did not expect: an error line is how the code reports a mistake (a switch to a screen that
// nobody registered, a state without its view, a failed request). A test of such a path says
// which lines it expects.
namespace LoggedErrors {

// The running test must log at least one error line containing `text`; such lines pass.
void Expect(const std::string& text);
// Adds the check around every test; the test program's main calls it once.
void InstallListener();

}  // namespace LoggedErrors
