#pragma once
// The five choices of the replacement shutdown menu, in the order of its list: the choice's text,
// the picture that chooses it with the picture's caption, and the description the menu shows.

#include <QString>
#include <array>

namespace core {

enum class ShutdownChoice { MaintenanceAndShutdown, Shutdown, Restart, Hibernate, Logoff };

struct ShutdownChoiceText {
    ShutdownChoice choice;
    const char* text;
    const char* picture;  // the control's name
    const char* caption;
    const char* description;
};

inline constexpr std::array<ShutdownChoiceText, 5> kShutdownChoices{{
    {ShutdownChoice::MaintenanceAndShutdown, "Maintenance and Shutdown", "Image7", "Maintenance Shutdown",
     "Ends your desktop session and performs the user defined lullmeter maintenance prior to a Windows Shutdown"},
    {ShutdownChoice::Shutdown, "Shutdown", "Image6", "Shutdown",
     "Ends your desktop Session and performs a Windows Shutdown"},
    {ShutdownChoice::Restart, "Restart", "Image5", "Restart",
     "Ends your current desktop session, shuts down and starts windows again"},
    {ShutdownChoice::Hibernate, "Hibernate", "Image3", "Hibernate",
     "Saves your current desktop session to hard disk and Shutdown Windows, this is restored when the PC is "
     "re-powered"},
    {ShutdownChoice::Logoff, "Logoff", "Image4", "Logoff",
     "Ends your current desktop session, windows then remains at the login prompt"},
}};

// The entry whose text equals the given text exactly (letter case and blanks included).
inline const ShutdownChoiceText* shutdownChoiceByText(const QString& text) {
    for (const ShutdownChoiceText& entry : kShutdownChoices)
        if (text == QLatin1String(entry.text)) return &entry;
    return nullptr;
}

inline const ShutdownChoiceText& shutdownChoice(ShutdownChoice choice) {
    for (const ShutdownChoiceText& entry : kShutdownChoices)
        if (entry.choice == choice) return entry;
    return kShutdownChoices[0];
}

}  // namespace core
