// The maintenance options page, the shutdown page and the two scan-plan windows against their design
// tables in twips: a .ui edited in Designer must not drift from the places, captions, fonts and the
// state at creation that the console is built to.

#include "unit/runtime/TestApplication.h"

#include "console/DefScanType.h"
#include "console/OptionsPage.h"
#include "console/ReleaseCheckBox.h"
#include "console/ShutdownPage.h"
#include "console/VirusScanType.h"
#include "runtime/Form.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// These are bit flags meant to be combined: Bold | Italic is 3, and a row's style is tested bit by
// bit.
enum Style { Plain = 0, Bold = 1, Italic = 2, Strikeout = 4 };

// Each row of a design table describes one control. The name is looked up under the page's root,
// and the kind is compared with the exact Qt class name, including its namespace.
struct OptionsControlDesign {
    std::string name;
    const char* kind;
    int left, top, width, height;  // twips, within the control's container
    const char* caption;           // as stored: "&&" shows one "&"
    // A row is plain and enabled unless it states otherwise.
    int style = Plain;
    bool enabled = true;
};

// Returns the text of a button or label, or the title of a group box. Any other widget yields an
// empty string, so its row must give "".
QString captionOf(const QWidget* widget) {
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(widget)) return frame->title();
    return {};
}

// Each row is checked under a trace of its name. If a control is missing, ASSERT_NE returns from
// this function, so the rows after it go unchecked in that test.
void expectControls(const QWidget& root, const std::vector<OptionsControlDesign>& controls) {
    for (const OptionsControlDesign& control : controls) {
        SCOPED_TRACE(control.name);
        const auto* widget = root.findChild<QWidget*>(QString::fromStdString(control.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), control.kind);
        // geometry() is relative to the parent widget, which is why table coordinates are relative
        // to the container. Each of the four values is converted on its own, so rounding applies
        // to each separately.
        EXPECT_EQ(widget->geometry(), QRect(rt::twipsToPixels(control.left), rt::twipsToPixels(control.top),
                                            rt::twipsToPixels(control.width), rt::twipsToPixels(control.height)));
        // The raw caption is compared, so a stored "&&" must appear as "&&" in the widget text,
        // not as the single "&" it shows.
        EXPECT_EQ(captionOf(widget), QString::fromUtf8(control.caption));
        EXPECT_EQ(widget->font().bold(), (control.style & Bold) != 0);
        EXPECT_EQ(widget->font().italic(), (control.style & Italic) != 0);
        EXPECT_EQ(widget->font().strikeOut(), (control.style & Strikeout) != 0);
        // isEnabledTo(parent) tests only the control's own enabled flag. A control inside a
        // disabled frame still counts as enabled here.
        EXPECT_EQ(widget->isEnabledTo(widget->parentWidget()), control.enabled);
    }
}

// The checkboxes are the console's own subclass, so their class name carries the namespace.
constexpr const char* kBox = "console::ReleaseCheckBox";
// The options page and the shutdown page share one size in twips.
constexpr int kPageWidthTw = 8535;
constexpr int kPageHeightTw = 5295;

// The rows after a frame's row lie within that frame. For example, Check11 at top 345 belongs to
// Frame13 at top 2520, which puts it at 2865 on the page.
TEST(OptionsDesign, OptionsPage) {
    ensureTestApplication();
    console::OptionsPage page;
    EXPECT_EQ(page.objectName(), QStringLiteral("Frame10"));
    EXPECT_EQ(page.size(), QSize(rt::twipsToPixels(kPageWidthTw), rt::twipsToPixels(kPageHeightTw)));
    EXPECT_EQ(page.title(), QString());
    // clang-format off
    expectControls(page, {
        {"Frame12", "QGroupBox", 120, 120, 3960, 2295, "2:  Windows Updates"},
        {"UpdatesNote", "QLabel", 120, 270, 3720, 405, "Replacing or Assisting Downloading and Installing Updates", Italic},
        {"Check13", kBox, 240, 720, 3600, 255, "Windows Security Updates"},
        {"Check3", kBox, 240, 1005, 3600, 255, "Windows Software Updates"},
        {"Check14", kBox, 240, 1290, 3600, 255, "Windows Driver Updates"},
        {"FirewallNote", "QLabel", 120, 1590, 3720, 615, "3rd Party local software Firewalls may block Windows Updating when logged out", Bold | Italic},
        {"Frame13", "QGroupBox", 120, 2520, 3960, 1920, "3:  Windows Maintenance"},
        {"Check11", kBox, 240, 345, 3600, 255, "Windows Cleanup"},
        {"Check12", kBox, 240, 630, 3600, 255, "Windows Deframentation"},
        {"Check15", kBox, 240, 915, 3600, 255, "Execute Dynamic XP Self Tuning"},
        {"MaintenanceNote", "QLabel", 120, 1305, 3720, 405, "Execute Windows tasks to help maintain PC performance", Italic},
        {"Frame11", "QGroupBox", 4200, 120, 4215, 4320, "4:  Anti Virus && Spyware Sweep"},
        {"Check5", kBox, 240, 300, 3735, 255, "SOPHOS AV 6", Plain, false},
        {"Check16", kBox, 240, 585, 3735, 255, "AVG Professional 7", Plain, false},
        {"Check7", kBox, 240, 870, 3735, 255, "Norton AV", Strikeout, false},
        {"Check4", kBox, 240, 1155, 3735, 255, "Zone Alarm", Plain, false},
        {"Check18", kBox, 240, 1440, 3735, 255, "CA Anti-Virus 8", Plain, false},
        {"Check20", kBox, 240, 1725, 3735, 255, "Mcafee Enterprise 8.5", Plain, false},
        {"Command9", "QPushButton", 240, 2070, 1815, 375, "Daily Scantype"},
        {"Command8", "QPushButton", 2160, 2070, 1815, 375, "Test Anti-Virus", Plain, false},
        {"AntiVirusTestNote", "QLabel", 240, 2505, 3735, 405, "Use TEST to ensure Anti-Virus sweep commences", Bold | Italic},
        {"Check6", kBox, 240, 3000, 3735, 255, "Microsoft Defender Update && Scan", Plain, false},
        {"Command10", "QPushButton", 240, 3330, 1815, 375, "Daily Scantype"},
        {"Command7", "QPushButton", 2160, 3330, 1815, 375, "Test Defender", Plain, false},
        {"DefenderTestNote", "QLabel", 240, 3765, 3735, 405, "Use TEST to ensure Defender sweep commences", Bold | Italic},
        {"Command3", "QPushButton", 120, 4680, 3960, 375, "Reload Previous Config", Bold},
        {"Command6", "QPushButton", 4200, 4680, 4215, 375, "Save", Bold, false},
    });
    // clang-format on
}

// Rows with an empty caption are the picture labels and the checkboxes that carry no text. Their
// images are checked after the table.
TEST(OptionsDesign, ShutdownPage) {
    ensureTestApplication();
    console::ShutdownPage page;
    EXPECT_EQ(page.objectName(), QStringLiteral("Frame6"));
    EXPECT_EQ(page.size(), QSize(rt::twipsToPixels(kPageWidthTw), rt::twipsToPixels(kPageHeightTw)));
    EXPECT_EQ(page.title(), QStringLiteral("Not Available in this version"));
    // clang-format off
    expectControls(page, {
        {"ShutdownBanner", "QLabel", 120, 240, 8295, 1095, ""},
        {"Frame15", "QGroupBox", 120, 1440, 8295, 3615, "Lullmeter Shutdown && Create Desktop Shortcuts"},
        {"ShutdownIconLeft", "QLabel", 240, 360, 480, 480, ""},
        {"Check21", kBox, 840, 480, 255, 255, ""},
        {"ShutdownLabel", "QLabel", 1200, 480, 5895, 255, "Replace Windows Shutdown with Lullmeter Shutdown", Bold},
        {"Check22", kBox, 7200, 480, 255, 255, ""},
        {"ShutdownIconRight", "QLabel", 7575, 360, 480, 480, ""},
        {"cmdMaintShutdown", "QPushButton", 480, 1200, 3555, 855, "Maintenance && Shutdown", Plain, false},
        {"cmdShutdown", "QPushButton", 4260, 1200, 3555, 855, "Shutdown", Plain, false},
        {"cmdHibernate", "QPushButton", 480, 2280, 3555, 855, "Hibernate", Plain, false},
        {"cmdLogoff", "QPushButton", 4260, 2280, 3555, 855, "Logoff", Plain, false},
    });
    // clang-format on
    EXPECT_EQ(page.ShutdownLabel->alignment(), Qt::AlignCenter);
    // captionOf sees only text, so the banner picture and the button icon are checked directly for
    // presence.
    EXPECT_FALSE(page.ShutdownBanner->pixmap().isNull());
    EXPECT_FALSE(page.cmdLogoff->icon().isNull());
}

// Each instance describes one scan-plan window. make builds a fresh form, so each parameter run
// starts from the state at creation.
struct ScanPlanDesign {
    const char* name;
    std::function<std::unique_ptr<rt::Form>()> make;
    int widthTw;
    const char* title;
};

// Lets gtest print a parameter by its window name instead of dumping the struct's bytes.
void PrintTo(const ScanPlanDesign& design, std::ostream* out) { *out << design.name; }

class ScanPlanDesignTest : public ::testing::TestWithParam<ScanPlanDesign> {};

TEST_P(ScanPlanDesignTest, MatchesItsTable) {
    ensureTestApplication();
    const ScanPlanDesign& design = GetParam();
    const std::unique_ptr<rt::Form> form = design.make();
    constexpr int kHeightTw = 4755;
    EXPECT_EQ(form->objectName(), QLatin1String(design.name));
    EXPECT_EQ(form->widthTw(), design.widthTw);
    EXPECT_EQ(form->heightTw(), kHeightTw);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(design.title));
    // A fixed border and no control box at all.
    EXPECT_EQ(form->windowFlags(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The minimum size equals the maximum size, so the window cannot be resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(form->font().pointSizeF(), 8.25);

    // The frame is inset 120 twips on each side of the window.
    const int frameWidthTw = design.widthTw - 240;
    // Two buttons share the frame width less a 105 twip gap, rounded down to a multiple of 15. For
    // 4170 this gives frame 3930, then 3825 / 2 = 1912, then 127 × 15 = 1905, so Save sits at 4170
    // − 120 − 1905 = 2145. For 4125 it gives 1890.
    const int buttonWidthTw = (frameWidthTw - 105) / 2 / 15 * 15;
    // clang-format off
    std::vector<OptionsControlDesign> controls = {
        {"Image1", "QLabel", 0, 0, design.widthTw, 855, ""},
        {"Frame1", "QGroupBox", 120, 960, frameWidthTw, 3105, "Type of Scan"},
        {"Label1", "QLabel", 120, 270, 1335, 255, "Day", Bold},
        {"Label2", "QLabel", 1560, 270, 735, 255, "None", Bold},
        {"Label3", "QLabel", 2340, 270, 735, 255, "Quick", Bold},
        {"Label4", "QLabel", 3120, 270, 735, 255, "Full", Bold},
        {"Command2", "QPushButton", 120, 4200, buttonWidthTw, 375, "Scan Settings", Bold},
        {"Command1", "QPushButton", design.widthTw - 120 - buttonWidthTw, 4200, buttonWidthTw, 375, "Save", Bold},
    };
    // clang-format on
    // A row per day; the day of number d (Monday 1) holds the boxes 3d-2, 3d-1 and 3d under "None",
    // "Quick" and "Full", the "Quick" box ticked at creation.
    static const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (int day = 0; day < 7; ++day) {
        // Rows are 330 twips apart inside Frame1: Monday sits at 630 and Sunday at 630 + 6 × 330 =
        // 2610.
        const int top = 630 + 330 * day;
        controls.push_back({"Label" + std::to_string(day + 5), "QLabel", 120, top, 1335, 255, kDays[day]});
        for (int column = 0; column < 3; ++column) {
            // Box numbers run across and then down: day index 6 (Sunday) in column 2 is Check21.
            const std::string box = "Check" + std::to_string(3 * day + column + 1);
            // Each box sits 240 twips right of its column heading's left edge: 1800, 2580 and 3360
            // against 1560, 2340 and 3120.
            controls.push_back({box, kBox, 1800 + 780 * column, top, 255, 255, ""});
            // The checked state is read here per box, while the table is still being built, before
            // expectControls runs.
            EXPECT_EQ(form->findChild<QCheckBox*>(QString::fromStdString(box))->isChecked(), column == 1) << box;
        }
    }
    expectControls(*form, controls);
}

// The name generator takes each parameter's window name, so the runs are reported as VirusScanType
// and DefScanType.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScanPlanDesignTest,
    ::testing::Values(ScanPlanDesign{"VirusScanType", [] { return std::make_unique<console::VirusScanType>(); }, 4170,
                                     "Lullmeter - AntiVirus Daily Scan Type"},
                      ScanPlanDesign{"DefScanType", [] { return std::make_unique<console::DefScanType>(); }, 4125,
                                     "Lullmeter - MS Defender Daily Scan Type"}),
    [](const ::testing::TestParamInfo<ScanPlanDesign>& info) { return std::string(info.param.name); });

}  // namespace
