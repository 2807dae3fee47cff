#pragma once
// The maintenance options page of the administration window: the boxes of the maintenance options,
// edited through working copies and stored by Save with the registry imports that go with it; the
// scanner detection; the Daily Scantype buttons that open the scan plans; the scanner tests.

#include "runtime/Registrations.h"
#include "store/OptionFlags.h"
#include "ui_OptionsPage.h"

#include <QGroupBox>

namespace console {

class ReleaseCheckBox;

class OptionsPage : public QGroupBox, public Ui::OptionsPage {
    Q_OBJECT
public:
    explicit OptionsPage(QWidget* parent = nullptr);

    // The stored options shown in the boxes, the working copies refreshed, the scanners detected.
    // Run each time the page is chosen, by Reload and by Save; Save's enabled state stays as it was.
    void ReloadOptions();
    // Save (Command6): the working copies become the settings and are stored, with the question on
    // Windows' own updating and its registry imports. Also run by the console's close while Save is
    // enabled.
    void Command6_Click();
    // Whether Save is enabled: options changed and not saved.
    bool saveEnabled() const;

    // Edited by the boxes' handlers, one per option (ReplaceShutdownDialog is the shutdown page's
    // and not used here). All 0 until the page is shown first.
    store::OptionFlags WorkingOptions;

private:
    void RefreshOptions();
    void detectScanners();

    // Check13, Check3, Check14, Check11, Check12, Check15 and Check6.
    void optionBoxReleased(ReleaseCheckBox* box, qint16 store::OptionFlags::*flag);
    void antiVirusBoxReleased(ReleaseCheckBox* box);
    void Command3_Click();
    void Command9_Click();
    void Command10_Click();

    // Registry imports and the store (OptionsPageSave.cpp).
    bool storeOptions();

    // The scanner tests (OptionsPageScannerTests.cpp).
    void Command7_Click();
    void Command8_Click();
    void testZoneAlarm();

    // The scan-plan windows, opened with the console hidden; they bring it back.
    void openScanPlan(bool antiVirus);

    // The console is the administration window this page is shown in.
    void hideConsole();
    void showConsole();
    // A message shown while the console is hidden.
    void tellAdministrator(const QString& text, bool critical);

    // The working copies by name: "Admin.WorkingOptions.UpdateSecurity" and so on.
    rt::Registrations m_registrations;
};

}  // namespace console
