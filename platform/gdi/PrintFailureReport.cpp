/*
 * Passes a print failure's text to one shared callback; without a callback or text, nothing
 * happens.
 */
#include "gdi/PrintFailureReport.h"

namespace {
PrintFailureReport::Teller CurrentTeller = nullptr;
} // namespace

void PrintFailureReport::SetTeller(Teller teller) {
    CurrentTeller = teller;
}

void PrintFailureReport::Tell(const std::string& text) {
    if (!text.empty() && CurrentTeller)
        CurrentTeller(text.c_str(), Caption);
}
