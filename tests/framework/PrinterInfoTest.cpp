// A printer's description as the Windows profile gives it, split into device, driver and port.
#include "PrinterInfo.h"
#include "PrintEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Expected {
    const char* description;
    const char* driver; // null: none
    const char* port;   // null: none
};

// Keeps a missing part apart from an empty one: null gives null without quotes, and "" gives a
// pair of quotes. It also avoids building a string from a null pointer.
std::string Show(const char* part) {
    return part ? std::string("\"") + part + "\"" : "null";
}

void ExpectParts(const PrinterInfo& printer, const Expected& expected, const std::string& what) {
    EXPECT_STREQ(printer.description, expected.description) << what;
    EXPECT_EQ(Show(printer.driver), Show(expected.driver)) << what;
    EXPECT_EQ(Show(printer.port), Show(expected.port)) << what;
}

TEST(PrinterInfoTest, TheDefaultPrinterIsSplitAtItsCommas) {
    // Commas in a row count as one separator and leading ones are skipped, so
    // ",,Laser,,,PDF,,/x.pdf" still gives three parts. Fields after the port are ignored. An entry
    // made only of commas keeps them as its description.
    struct Case {
        const char* profile;
        Expected expected;
    } cases[] = {
        {"", {",,,", nullptr, nullptr}}, // no entry: the default, which names nothing
        {"[windows]\ndevice=Laser,PDF,/x/laser.pdf\n", {"Laser", "PDF", "/x/laser.pdf"}},
        {"[windows]\ndevice=,,Laser,,,PDF,,/x.pdf\n", {"Laser", "PDF", "/x.pdf"}},
        {"[windows]\ndevice=Laser\n", {"Laser", nullptr, nullptr}},
        {"[windows]\ndevice=Laser,PDF\n", {"Laser", "PDF", nullptr}},
        {"[windows]\ndevice=Laser,SPOOL,office,15,45\n", {"Laser", "SPOOL", "office"}},
        {"[windows]\ndevice=My Printer,SPOOL,my queue\n", {"My Printer", "SPOOL", "my queue"}},
        {"[windows]\ndevice=,,\n", {",,", nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        // Each round has its own environment, and the profile must be written before the printer
        // is constructed.
        PrintEnvironment env;
        env.WriteProfile(c.profile);
        PrinterInfo printer;
        ExpectParts(printer, c.expected, c.profile);
    }
}

TEST(PrinterInfoTest, ANamedPrinterIsFoundInTheDevicesSection) {
    PrintEnvironment env;
    env.WriteProfile("[devices]\nLaser=PDF,/x/laser.pdf\n");
    ExpectParts(PrinterInfo("Laser"), {"Laser", "PDF", "/x/laser.pdf"}, "listed");
    ExpectParts(PrinterInfo("Inkjet"), {"Inkjet", nullptr, nullptr}, "not listed");
}

// The description holds 80 bytes: a longer entry is cut, never written past.
TEST(PrinterInfoTest, ALongEntryIsCutToTheDescription) {
    PrintEnvironment env;
    std::string port = "/" + std::string(100, 'p') + ".pdf";
    env.WriteProfile("[windows]\ndevice=Laser,PDF," + port + "\n[devices]\n" +
                     std::string(90, 'n') + "=PDF,/x.pdf\n");
    PrinterInfo printer;
    // Of the 80 bytes one is the terminator, leaving 79. "Laser,PDF," takes 10, so 69 characters
    // of the port remain.
    EXPECT_EQ(Show(printer.port), Show(port.substr(0, 79 - 10).c_str()));
    PrinterInfo named(std::string(90, 'n').c_str());
    // The 90-letter name is cut to 79 as well, and no driver is found although the profile lists
    // the full name.
    EXPECT_EQ(std::string(named.description), std::string(79, 'n'));
    EXPECT_EQ(named.driver, nullptr);
}

} // namespace
