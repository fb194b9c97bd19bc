// Test helpers: what a piece of code prints on standard output.
#pragma once

#include <functional>
#include <string>

// Runs body and returns everything it wrote to standard output.
std::string captureStdout(const std::function<void()>& body);

// Runs body with the text as standard input and returns what it wrote to standard output.
std::string captureStdoutWithInput(const std::string& input, const std::function<void()>& body);
