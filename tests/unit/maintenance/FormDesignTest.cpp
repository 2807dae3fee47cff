// The maintenance windows against their design tables in twips.

#include "../core/FormDesignTable.h"

#include "maintenance/Maint.h"
#include "maintenance/VirusWarn.h"

namespace {

using formdesign::ControlDesign;
using formdesign::FormDesign;
using formdesign::kFormPoints;

// Point size of the virus warning's two small labels; the other rows pass kFormPoints or give no
// size.
constexpr double kSmallPoints = 6.75;
// Twips shared by every row of the maintenance window: a 255 square box at left 120, and a caption
// from left 480, 2295 wide and 255 high.
constexpr int kBoxLeft = 120, kBoxSize = 255, kLabelLeft = 480, kLabelWidth = 2295, kRowHeight = 255;

// Builds the maintenance window's table: nine box and caption pairs, then the picture, the two
// small labels, the progress bar and the two status labels.
std::vector<ControlDesign> maintControls() {
    std::vector<ControlDesign> controls;
    // Tops are in twips and mostly 360 apart, with 480 before the Check5 and Check6 rows. Rows are
    // listed by top, so Check5 (1320) comes before Check4 (1680).
    const struct {
        int top;
        const char* box;
        const char* label;
    } rows[] = {{120, "Check1", "Label3"},  {480, "Check2", "Label4"},   {840, "Check3", "Label5"},
                {1320, "Check5", "Label7"}, {1680, "Check4", "Label6"},  {2160, "Check6", "Label8"},
                {2520, "Check7", "Label9"}, {2880, "Check8", "Label10"}, {3240, "Check9", "Label11"}};
    // Each row adds the box and then its caption, both at the row's top.
    for (const auto& row : rows) {
        controls.push_back({row.box, "QCheckBox", kBoxLeft, row.top, kBoxSize, kBoxSize});
        controls.push_back({row.label, "QLabel", kLabelLeft, row.top, kLabelWidth, kRowHeight});
    }
    controls.push_back({"Image1", "QLabel", 2880, 0, 1770, 3105});
    controls.push_back({"Label13", "QLabel", 2880, 3120, 495, 255, kFormPoints, true});
    controls.push_back({"Label12", "QLabel", 3960, 3120, 735, 255, kFormPoints, true});
    controls.push_back({"PB", "QProgressBar", 2880, 3360, 1815, 255});
    controls.push_back({"Label2", "QLabel", 0, 3720, 1815, 255});
    controls.push_back({"Label1", "QLabel", 1800, 3720, 3015, 255});
    return controls;
}

// Each parameter is one window's FormDesign, which expectDesign checks against a freshly made
// window.
class FormDesignTest : public ::testing::TestWithParam<FormDesign> {};

TEST_P(FormDesignTest, MatchesItsTable) { formdesign::expectDesign(GetParam()); }

// Each entry gives a name, a factory that makes a new window, a size in twips, a title, window
// flags and the control table. Only the virus warning adds the system menu and close button hints.
// testName names each instance.
INSTANTIATE_TEST_SUITE_P(Windows, FormDesignTest,
                         ::testing::Values(FormDesign{"Maint", [] { return std::make_unique<maintenance::Maint>(); },
                                                      4740, 3975, "Lullmeter - Maintenance",
                                                      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
                                                      maintControls()},
                                           FormDesign{"VirusWarn",
                                                      [] { return std::make_unique<maintenance::VirusWarn>(); },
                                                      6615,
                                                      3060,
                                                      "Lullmeter - Virus Warning",
                                                      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                                                      {{"Label2", "QLabel", 0, 0, 2250, 615, kSmallPoints},
                                                       {"Image1", "QLabel", 0, 600, 2250, 1680},
                                                       {"Label3", "QLabel", 0, 2280, 2250, 255, kSmallPoints},
                                                       {"Label4", "QLabel", 0, 2640, 2250, 495, kFormPoints, true},
                                                       {"Label1", "QLabel", 2280, 0, 4335, 255},
                                                       {"GRID1", "QTableWidget", 2280, 240, 4335, 2775}}}),
                         formdesign::testName);

// What the design holds beyond places and fonts: the rows' captions and states, the three frames
// outside the visible area and different from each other, the grid's size.
TEST(MaintenanceDesign, RowsFramesAndGridAsDesigned) {
    // The widgets below need the test application to exist first.
    ensureTestApplication();
    maintenance::Maint maint;
    // Caption i belongs to box Check(i+1) and label Label(i+3). For example, i = 4 gives Check5
    // and Label7, "Anti Virus Sweep", which matches the row at top 1320 in maintControls.
    const QStringList captions{QStringLiteral("Windows Security Update"),
                               QStringLiteral("Windows Software Update"),
                               QStringLiteral("Windows Drivers Update"),
                               QStringLiteral("Microsoft Defender Sweep"),
                               QStringLiteral("Anti Virus Sweep"),
                               QStringLiteral("Windows Cleanup"),
                               QStringLiteral("Windows Defrag"),
                               QStringLiteral("Windows Dynamic Tuneup"),
                               QStringLiteral("Shutdown PC")};
    for (int i = 0; i < captions.size(); ++i) {
        const auto* box = maint.findChild<QCheckBox*>(QStringLiteral("Check%1").arg(i + 1));
        const auto* label = maint.findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 3));
        // ASSERT because both pointers are dereferenced below.
        ASSERT_TRUE(box && label);
        EXPECT_EQ(label->text(), captions[i]);
        // Every box starts disabled and unchecked.
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->checkState(), Qt::Unchecked);
        // Only "Shutdown PC" is struck through from the start.
        EXPECT_EQ(label->font().strikeOut(), i == captions.size() - 1) << qPrintable(captions[i]);
    }
    // The two status labels' texts as the window is made.
    EXPECT_EQ(maint.Label1->text(), QStringLiteral("Status"));
    EXPECT_EQ(maint.Label2->text(), QStringLiteral("Process Running"));
    EXPECT_FALSE(maint.windowIcon().isNull());

    maintenance::VirusWarn warn;
    // A table loads the font system as it is made: the grid waits for its first use.
    EXPECT_EQ(warn.findChild<QTableWidget*>(), nullptr);
    EXPECT_EQ(warn.GRID1->rowCount(), 2);
    EXPECT_EQ(warn.GRID1->columnCount(), 2);
    EXPECT_FALSE(warn.windowIcon().isNull());

    // The same frame checks are run on each window, with its form name in the trace.
    for (const rt::Form* form : std::initializer_list<const rt::Form*>{&maint, &warn}) {
        SCOPED_TRACE(qPrintable(form->formName()));
        QList<QImage> frames;
        for (const char* name : {"Image2", "Image3", "Image4"}) {
            const auto* frame = form->findChild<QLabel*>(QLatin1String(name));
            ASSERT_NE(frame, nullptr);
            // rect() and a child's geometry are both in the form's own coordinates, so no overlap
            // means the frame lies outside what the form shows.
            EXPECT_FALSE(form->rect().intersects(frame->geometry())) << name;
            frames << frame->pixmap().toImage();
        }
        // Only neighbouring frames are compared; the first and third may be equal.
        EXPECT_NE(frames[0], frames[1]);
        EXPECT_NE(frames[1], frames[2]);
        // The visible picture starts on the first frame.
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage(), frames[0]);
    }
}

}  // namespace
