/*
 * Writes options to a preferences file and reads them back, row by row over the table, so a new
 * row is covered without a new test. For each row the values are reset, one is moved off its
 * default, the file is written, the values are reset again and the file is read; the result can
 * then come only from the file. Further tests give values outside a row's range and keys in other
 * letter case.
 */
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "tests/settings/settings_folder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class OptionRoundTrip : public SettingsFolder {
  protected:
    // Every row that the preferences files hold, with its value set away from the default, read back
    // from the written file into fresh values.
    static std::string Stored(const OptionRow& row) {
        const OptionValues& values = TheOptionValues();
        if (row.type == OptionType::NextStartBool) {
            return EffectiveValue(row) ? "on" : "off";
        }
        if (row.flag != nullptr) {
            return values.*row.flag ? "on" : "off";
        }
        if (row.number != nullptr) {
            return std::to_string(values.*row.number);
        }
        // Reached by text rows; a row with an accessor alone has no variable to read and must be
        // kept out by the caller.
        return (values.*row.text).data();
    }

    // Sets the variable directly where it can, so no setter changes a second option on the side. A
    // deferred row goes through SetOption, because the value to be written is the pending choice,
    // not the live flag.
    static void MoveAwayFromDefault(const OptionRow& row) {
        OptionValues& values = TheOptionValues();
        switch (row.type) {
        case OptionType::Bool:
            values.*row.flag = row.defaultValue == 0;
            break;
        case OptionType::NextStartBool:
            SetOption(row, row.defaultValue == 0);
            break;
        case OptionType::Colour:
            // A colour whose RGB555 bits survive the "#rrggbb" form.
            values.*row.number = row.defaultValue == 0x7C00 ? 0x03E0 : 0x7C00;
            break;
        case OptionType::Hue:
        case OptionType::Int:
        case OptionType::Font:
            // Stays inside the range so that clamping cannot alter it: with a high of 100, a
            // default of 20 becomes 21 and a default of 100 becomes 99.
            values.*row.number = row.defaultValue < row.high ? row.defaultValue + 1 : row.defaultValue - 1;
            break;
        case OptionType::Text:
            std::snprintf((values.*row.text).data(), (values.*row.text).size(), "1024x768");
            break;
        }
    }
};

TEST_F(OptionRoundTrip, EveryOptionComesBackFromTheWrittenFileUnderItsKey) {
    for (const OptionRow& row : OptionRows()) {
        if (HasFileRule(row, NotInFile)) {
            continue;
        }
        SCOPED_TRACE(row.name);
        ResetOptionValues();
        Write("qx.cfg", "");
        MoveAwayFromDefault(row);
        const std::string written = Stored(row);
        WriteMainConfiguration();
        EXPECT_NE(
            Read("qx.cfg").find(std::string(row.name) + "=" + (row.type == OptionType::Colour ? "#" : "")),
            std::string::npos);

        ResetOptionValues();
        Preferences::Read(nullptr, true);
        if (HasFileRule(row, WrittenNotRead)) {
            // The row is back at its default after the reset, so a value unlike the written one
            // shows that the read passed over its line.
            EXPECT_NE(Stored(row), written) << "written, but not read back";
            continue;
        }
        // A key that turns its option off whatever it says comes back off.
        const bool turnsOff = row.spelling == FileSpelling::AnyTurnsOff;
        EXPECT_EQ(Stored(row), turnsOff ? "off" : written);
        // Next-start options come back as the live value of the next start.
        if (row.nextStart != nullptr) {
            EXPECT_FALSE((TheOptionValues().*row.nextStart).chosen);
        }
    }
}

TEST_F(OptionRoundTrip, FileValuesOutsideARowsRangeAreClampedToIt) {
    int clampedRows = 0;
    for (const OptionRow& row : OptionRows()) {
        if (row.number == nullptr || (row.low == INT32_MIN && row.high == INT32_MAX)) {
            continue;
        }
        SCOPED_TRACE(row.name);
        ++clampedRows;
        const std::string key = FileKeyOf(row);
        ResetOptionValues();
        // Rows open on one side are tried only on the other, since a step past INT32_MAX or
        // INT32_MIN would overflow. With a high of 100 the file says 105 and 100 is expected.
        if (row.high != INT32_MAX) {
            Write("qx.cfg", key + "=" + std::to_string(row.high + 5) + "\r\n");
            Preferences::Read(nullptr, true);
            EXPECT_EQ(TheOptionValues().*row.number, row.high);
        }
        if (row.low != INT32_MIN) {
            Write("qx.cfg", key + "=" + std::to_string(row.low - 5) + "\r\n");
            Preferences::Read(nullptr, true);
            EXPECT_EQ(TheOptionValues().*row.number, row.low);
        }
        Write("qx.cfg", key + "=" + std::to_string(row.defaultValue) + "\r\n");
        Preferences::Read(nullptr, true);
        EXPECT_EQ(TheOptionValues().*row.number, row.defaultValue) << "a value inside the range stays";
    }
    EXPECT_GT(clampedRows, 0);
}

TEST_F(OptionRoundTrip, KeysAreFoundWithoutRegardToCaseAndUnderTheirOwnSpelling) {
    // Use565 is deferred, yet a value from the file sets the live variable at once.
    Write("qx.cfg", "USE565=on\r\nalwaysrun=YES\r\n");
    Preferences::Read(nullptr, true);
    EXPECT_TRUE(TheOptionValues().use565);
    EXPECT_TRUE(TheOptionValues().alwaysRun);
}

} // namespace
