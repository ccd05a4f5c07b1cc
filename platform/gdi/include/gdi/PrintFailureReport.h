// How a print job's failure reaches the user: GDI knows why a job failed, and the layer that
// shows message boxes tells it (see StartPlatform). Without a teller nothing is shown.
#pragma once

#include <string>

class PrintFailureReport {
public:
    static constexpr const char* Caption = "Printing";
    using Teller = void (*)(const char* text, const char* caption);

    static void SetTeller(Teller teller);
    // Tells `text` unless it is empty.
    static void Tell(const std::string& text);
};
