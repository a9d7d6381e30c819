// The sensor pages' arithmetic (listing, paging, import normalisation and step
// conversion, displacement lists, slopes, pile-top rules) and the USB stick layer.
#include "CCommandRunner.h"
#include "CPaths.h"
#include "CSensorRules.h"
#include "CUsbStick.h"
#include "TestRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace CSensorRules;

// Qt Test runs the private slots in the order declared here. A slot named with _data runs first
// and fills a table, and the slot of the same name then runs once per row, reading the columns by
// name through QFETCH. A column name therefore has to match in both places, as does its type.
class TestSensorRules : public QObject
{
    Q_OBJECT

private slots:
    void listing_newestFirst_anyCaseExtension();
    void listing_missingFolder_isEmpty();
    void paging_data();
    void paging();
    void stepUsable_data();
    void stepUsable();
    void normalise_data();
    void normalise();
    void convertStep_data();
    void convertStep();
    void displacements_forRanges();
    void slope_fitsLineOrZero();
    void pileTop_data();
    void pileTop();
    void usbStick_commandsAndResults();
};

namespace {

// Creates a one-byte file with a chosen modification time, so the listing order does not depend on
// how fast the test runs. A failing QVERIFY in here marks the test as failed but returns only from
// this helper; the calling test goes on.
void Touch(const QString& path, const QDateTime& time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // The time is set in a second opening, once the byte is on disk, because a write flushed later
    // would set the modification time to now. ReadWrite keeps the content, where WriteOnly alone
    // would truncate the file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Each value is computed from its index rather than by adding up steps, so no rounding error
// accumulates and the lists can be compared exactly. Range(10, 2.5f, 8) runs from 10 to 27.5.
QVector<float> Range(float from, float step, int count)
{
    QVector<float> list;
    for (int i = 0; i < count; ++i)
        list << from + float(i) * step;
    return list;
}

} // namespace

void TestSensorRules::listing_newestFirst_anyCaseExtension()
{
    TestRoot root;
    const QString dir = root.Root() + "/list";
    QDir().mkpath(dir);
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1700000000);
    // A.SEN and a.sen are two files only on a case-sensitive file system, which this test needs.
    Touch(dir + "/A.SEN", t0);
    Touch(dir + "/b.sen", t0.addSecs(60));
    // The newest entry of all, so it would come first if the extension were not checked.
    Touch(dir + "/c.txt", t0.addSecs(120));
    Touch(dir + "/xysen", t0);
    Touch(dir + "/a.sen", t0);
    // A folder whose name ends like a sensor file must stay out of the list.
    QDir().mkpath(dir + "/sub.sen");
    // b.sen leads because it is 60 s newer. The other three share t0 and come in name order,
    // capitals first. xysen is listed although it has no dot: the ending alone decides.
    QCOMPARE(ListFiles(dir, "sen"), (QStringList{"b.sen", "A.SEN", "a.sen", "xysen"}));
    QCOMPARE(ShownName("A.SEN", "sen"), QString("A"));
    // The shown name is the file name less four characters, the length of ".sen", whatever they
    // are: "xysen" leaves "x".
    QCOMPARE(ShownName("xysen", "sen"), QString("x"));
}

void TestSensorRules::listing_missingFolder_isEmpty()
{
    TestRoot root;
    QVERIFY(ListFiles(root.Root() + "/none", "sen").isEmpty());
    // An empty list has no first page either, and clamping page 1 against zero pages gives 0, so 0
    // stands for "nothing to show".
    QVERIFY(Page({}, 1).isEmpty());
    QCOMPARE(ClampPage(1, 0), 0);
}

void TestSensorRules::paging_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageSize");
    // A page holds 15 names and pages count from 1. So 15 files fill one page exactly, 16 open a
    // second with one name, and 31 give 15 + 15 + 1.
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("one") << 1 << 1 << 1;
    QTest::newRow("15") << 15 << 1 << 15;
    QTest::newRow("16") << 16 << 2 << 1;
    QTest::newRow("31") << 31 << 3 << 1;
}

void TestSensorRules::paging()
{
    QFETCH(int, files);
    QFETCH(int, pages);
    QFETCH(int, lastPageSize);
    QStringList names;
    for (int i = 0; i < files; ++i)
        names << QString("f%1.sen").arg(i);
    QCOMPARE(PageCount(files), pages);
    QCOMPARE(Page(names, pages).size(), lastPageSize);
    // One page past the end yields an empty list rather than a repeat of the last page.
    QVERIFY(Page(names, pages + 1).isEmpty());
    // The only file of the last page deleted: the previous page shows.
    QCOMPARE(ClampPage(pages + 1, pages), pages);
}

void TestSensorRules::stepUsable_data()
{
    QTest::addColumn<float>("step");
    QTest::addColumn<bool>("usable");
    QTest::newRow("2.5") << 2.5f << true;
    QTest::newRow("5") << 5.0f << true;
    QTest::newRow("7.5") << 7.5f << true;
    QTest::newRow("1") << 1.0f << false;
    QTest::newRow("2.4") << 2.4f << false;
    QTest::newRow("0") << 0.0f << false;
    QTest::newRow("-2.5") << -2.5f << false;
    // Comparisons with NaN are false, so a check that only rejects steps below a limit would let
    // this one through.
    QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << false;
    // Finite and positive, so a lower limit alone would accept it; an upper limit is needed as
    // well.
    QTest::newRow("huge") << 1e30f << false;
}

void TestSensorRules::stepUsable()
{
    QFETCH(float, step);
    QFETCH(bool, usable);
    QCOMPARE(StepUsable(step), usable);
}

void TestSensorRules::normalise_data()
{
    QTest::addColumn<QVector<float>>("weiYi");
    QTest::addColumn<QVector<float>>("pinLv");
    QTest::addColumn<float>("step");
    QTest::addColumn<QVector<float>>("outWeiYi");
    QTest::addColumn<QVector<float>>("outPinLv");

    // 8 points from 10 mm at 2.5: 0..7.5 with the first frequency, the points, 9 above with the last.
    QVector<float> w8 = Range(10, 2.5f, 8);
    QVector<float> f8 = Range(1000, 10, 8);
    QVector<float> outW = Range(0, 2.5f, 21);
    // The expected frequencies are 4 copies of 1000 for 0, 2.5, 5 and 7.5 mm, the 8 given points
    // for 10 to 27.5 mm, and 9 copies of 1070 for 30 to 50 mm: 21 in all.
    QVector<float> outF;
    for (int i = 0; i < 4; ++i)
        outF << 1000;
    outF << f8;
    for (int i = 0; i < 9; ++i)
        outF << 1070;
    QTest::newRow("from 10 mm") << w8 << f8 << 2.5f << outW << outF;

    // Rising for 12 points, then falling: the 12, padded above to 21.
    QVector<float> w = Range(0, 2.5f, 16);
    QVector<float> f = Range(1000, 10, 12);
    // The 12 rising points end at 1110. The four falling ones are dropped, and their places and
    // the rest up to 21 are filled with 1110.
    f << 1100 << 1090 << 1080 << 1070;
    QVector<float> f12 = Range(1000, 10, 12);
    for (int i = 0; i < 9; ++i)
        f12 << 1110;
    QTest::newRow("falls after 12") << w << f << 2.5f << Range(0, 2.5f, 21) << f12;

    // A rise of less than 0.1 Hz ends the run like a fall.
    QVector<float> fFlat = {1000, 1010, 1010.05f, 1020};
    // 1010 to 1010.05 rises by only 0.05, so the run stops after two points. The 1020 behind it is
    // lost too, although it rises again, and 19 copies of 1010 fill the list.
    QVector<float> fFlatOut = {1000, 1010};
    for (int i = 0; i < 19; ++i)
        fFlatOut << 1010;
    QTest::newRow("flat") << Range(0, 5, 4) << fFlat << 5.0f << Range(0, 5, 21) << fFlatOut;

    // 25 rising points: the first 21.
    QTest::newRow("25 points") << Range(0, 2.5f, 25) << Range(500, 20, 25) << 2.5f << Range(0, 2.5f, 21)
                               << Range(500, 20, 21);
    // 11 points at 5 mm padded above to 21 (before the step conversion).
    QVector<float> f11 = Range(1000, 40, 11);
    // Padding keeps the file's own step, so the 10 added points lie at 55 to 100 mm, all with the
    // last frequency 1400.
    QVector<float> f11out = f11;
    for (int i = 0; i < 10; ++i)
        f11out << 1400;
    QTest::newRow("11 at 5") << Range(0, 5, 11) << f11 << 5.0f << Range(0, 5, 21) << f11out;
}

void TestSensorRules::normalise()
{
    QFETCH(QVector<float>, weiYi);
    QFETCH(QVector<float>, pinLv);
    QFETCH(float, step);
    QFETCH(QVector<float>, outWeiYi);
    QFETCH(QVector<float>, outPinLv);
    const SPointList out = NormaliseImport({weiYi, pinLv}, step);
    QCOMPARE(out.weiYi, outWeiYi);
    QCOMPARE(out.pinLv, outPinLv);
}

void TestSensorRules::convertStep_data()
{
    QTest::addColumn<QVector<float>>("weiYi");
    QTest::addColumn<QVector<float>>("pinLv");
    QTest::addColumn<float>("fileStep");
    QTest::addColumn<float>("target");
    QTest::addColumn<QVector<float>>("outWeiYi");
    QTest::addColumn<QVector<float>>("outPinLv");

    // 0..50 at 5 mm into 2.5 mm: 21 points, midpoints the mean of their neighbours.
    QVector<float> f = Range(1000, 40, 11);
    // The import is first padded to 21 points up to 100 mm; at half the step, 21 points reach only
    // 50 mm, so the padding drops out again. Example: 1040 at 5 mm and 1080 at 10 mm give 1060 at
    // 7.5 mm.
    QTest::newRow("5 to 2.5") << Range(0, 5, 11) << f << 5.0f << 2.5f << Range(0, 2.5f, 21)
                              << Range(1000, 20, 21);
    // 0..50 at 2.5 into 5: every second point.
    QTest::newRow("2.5 to 5") << Range(0, 2.5f, 21) << Range(1000, 20, 21) << 2.5f << 5.0f << Range(0, 5, 11)
                              << Range(1000, 40, 11);
    // 7.5 mm passes point for point.
    QTest::newRow("7.5 to 2.5") << Range(0, 7.5f, 21) << Range(1000, 20, 21) << 7.5f << 2.5f
                                << Range(0, 7.5f, 21) << Range(1000, 20, 21);
    // With equal steps the list has to come back unchanged.
    QTest::newRow("same") << Range(0, 5, 21) << Range(1000, 20, 21) << 5.0f << 5.0f << Range(0, 5, 21)
                          << Range(1000, 20, 21);
}

void TestSensorRules::convertStep()
{
    QFETCH(QVector<float>, weiYi);
    QFETCH(QVector<float>, pinLv);
    QFETCH(float, fileStep);
    QFETCH(float, target);
    QFETCH(QVector<float>, outWeiYi);
    QFETCH(QVector<float>, outPinLv);
    // The normalised list is what the browser converts.
    const SPointList out = ConvertStep(NormaliseImport({weiYi, pinLv}, fileStep), fileStep, target);
    // mid() cuts the result to the expected length, so surplus points would pass these two
    // comparisons. The size check after them catches that; the rows expect either 11 or 21 points.
    QCOMPARE(out.weiYi.mid(0, outWeiYi.size()), outWeiYi);
    QCOMPARE(out.pinLv.mid(0, outPinLv.size()), outPinLv);
    QCOMPARE(out.weiYi.size(), outWeiYi.size() == 11 ? 11 : 21);
}

void TestSensorRules::displacements_forRanges()
{
    // A list includes both 0 and the full range: 50 / 2.5 + 1 = 21 points. A step of 0 gives an
    // empty list instead of a division by zero.
    QCOMPARE(Displacements(50, 2.5f), Range(0, 2.5f, 21));
    QCOMPARE(Displacements(100, 5), Range(0, 5, 21));
    QVERIFY(Displacements(50, 0).isEmpty());
    QCOMPARE(StepForRange(100), 5.0f);
    QCOMPARE(TravelForRange(100), 98.0f);
    // A range of 51 still gets the fine 2.5 step, while 100 gets 5. The travel is 2 less than the
    // range in both cases checked: 98 for 100 and 48 for 50.
    QCOMPARE(StepForRange(51), 2.5f);
    QCOMPARE(TravelForRange(50), 48.0f);
    // The second argument counts points, including the one at 0.
    QCOMPARE(StepList(5, 3), (QVector<float>{0, 5, 10}));
}

void TestSensorRules::slope_fitsLineOrZero()
{
    // frequency = 12 * displacement + 1000
    QVector<float> w = Range(0, 2.5f, 21);
    QVector<float> f;
    for (float x : w)
        f << 12 * x + 1000;
    // The points lie exactly on the line, but the fit is computed in floating point, so a small
    // tolerance is allowed.
    QVERIFY(qAbs(Slope(w, f) - 12.0f) < 1e-3f);
    QCOMPARE(Slope({5}, {1000}), 0.0f);
    // With all displacements equal, the line is vertical and a fit would divide by zero. The slope
    // is 0 then, as for one point or none, never infinity or NaN.
    QCOMPARE(Slope({5, 5, 5}, {1000, 1010, 1020}), 0.0f);
    QCOMPARE(Slope({}, {}), 0.0f);
}

void TestSensorRules::pileTop_data()
{
    QTest::addColumn<QVector<int>>("uses");    // per shown channel
    QTest::addColumn<QVector<int>>("judging"); // per shown channel
    QTest::addColumn<int>("result");
    // In "uses" the value 2 marks a pile-top gauge. Two of them beside judging channels are
    // accepted with 0, whereas five give 1 even though a judging channel is present.
    QTest::newRow("two top among six")
        << QVector<int>{2, 2, 0, 1, 0, 1} << QVector<int>{0, 0, 1, 1, 1, 1} << 0;
    QTest::newRow("five top") << QVector<int>{2, 2, 2, 2, 2, 0} << QVector<int>{0, 0, 0, 0, 0, 1} << 1;
    // No channel judges here either, yet the result is 2 and not 3, so "only pile-top gauges"
    // takes precedence over "no judging channel".
    QTest::newRow("all top") << QVector<int>{2, 2, 2} << QVector<int>{0, 0, 0} << 2;
    QTest::newRow("no judge beside top") << QVector<int>{2, 0, 1} << QVector<int>{0, 0, 0} << 3;
    // Without a pile-top gauge there is nothing to object to, so the result is 0.
    QTest::newRow("no top") << QVector<int>{0, 1} << QVector<int>{1, 0} << 0;
}

void TestSensorRules::pileTop()
{
    QFETCH(QVector<int>, uses);
    QFETCH(QVector<int>, judging);
    QFETCH(int, result);
    // The arrays start zeroed, so channels beyond the row's list count as hidden, unused and not
    // judging.
    bool shown[16] = {};
    int use[16] = {};
    bool judge[16] = {};
    for (int i = 0; i < uses.size(); ++i) {
        shown[i] = true;
        use[i] = uses[i];
        judge[i] = judging[i] != 0;
    }
    // A hidden pile-top gauge is not counted.
    use[15] = 2;
    QCOMPARE(CheckPileTop(shown, use, judge, uses.size()), result);
}

void TestSensorRules::usbStick_commandsAndResults()
{
    TestRoot root;
    CRecordingRunner runner;
    // The runner is installed for the whole program, so the stick's commands are recorded and not
    // executed. It has to be taken out again at the end, because it is a local object.
    CCommandRunner::Set(&runner);
    CUsbStick stick;
    QCOMPARE(stick.DeviceNode(), root.Root() + "/dev/sda1");
    QCOMPARE(stick.MountPoint(), root.Root() + "/mnt");
    QVERIFY(!stick.IsPresent());
    QDir().mkpath(root.Root() + "/dev");
    QFile node(stick.DeviceNode());
    // An empty plain file is enough: presence means that the device node exists, not that it can
    // be read.
    QVERIFY(node.open(QIODevice::WriteOnly));
    node.close();
    QVERIFY(stick.IsPresent());

    QVERIFY(stick.MountVerified());
    QVERIFY(stick.IsMounted());
    QVERIFY(CUsbStick::CopyInto("/x/my file.sen", stick.MountPoint()));
    QVERIFY(stick.Release());
    QVERIFY(!stick.IsMounted());
    const QList<CRecordingRunner::Call> calls = runner.Calls();
    // Exactly five calls also show that IsPresent() and IsMounted() run no command; the stick
    // remembers whether it is mounted.
    QCOMPARE(calls.size(), 5);
    QCOMPARE(calls[0].program, QString("mount"));
    QCOMPARE(calls[0].args, (QStringList{stick.DeviceNode(), stick.MountPoint()}));
    QCOMPARE(calls[1].program, QString("mountpoint"));
    QCOMPARE(calls[1].args, (QStringList{"-q", stick.MountPoint()}));
    QCOMPARE(calls[2].program, QString("cp"));
    // The path with a blank stays one argument.
    QCOMPARE(calls[2].args, (QStringList{"-rfa", "/x/my file.sen", stick.MountPoint()}));
    QCOMPARE(calls[3].program, QString("sync"));
    QCOMPARE(calls[4].program, QString("umount"));
    QCOMPARE(calls[4].args, QStringList{stick.MountPoint()});

    // A mount reported as done that left the mount point a plain folder.
    CCommandRunner::Result fail;
    // One failing result serves for several commands below. SetResult() stays in force until
    // replaced, while Clear() only forgets the recorded calls.
    fail.exitCode = 32;
    runner.SetResult("mountpoint", fail);
    runner.Clear();
    QVERIFY(!stick.MountVerified());
    QVERIFY(!stick.IsMounted());
    // Just mount and mountpoint ran; no unmount is tried after a failed verification.
    QCOMPARE(runner.CallLines().size(), 2);

    // A stick mounted already: mount fails (32) but the mount point is the
    // stick's file system, so the stick counts as mounted.
    runner.SetResult("mount", fail);
    // Replaces the failing result set above, which would otherwise still apply.
    runner.SetResult("mountpoint", CCommandRunner::Result{0, {}, {}});
    runner.Clear();
    QVERIFY(stick.MountVerified());
    QVERIFY(stick.IsMounted());
    QCOMPARE(runner.CallLines(), (QStringList{"mount " + stick.DeviceNode() + " " + stick.MountPoint(),
                                              "mountpoint -q " + stick.MountPoint()}));

    // Every failure is reported; Release still unmounts after a failed sync.
    runner.SetResult("mountpoint", fail);
    runner.SetResult("cp", fail);
    runner.SetResult("sync", fail);
    runner.Clear();
    QVERIFY(!stick.MountVerified());
    QVERIFY(!stick.IsMounted());
    QCOMPARE(runner.CallLines().size(), 2); // mount failed and nothing is mounted there
    QVERIFY(!CUsbStick::CopyInto("a", "b"));
    // Only the sync fails here, but that is enough for Release() to return false. It also runs
    // umount although the stick does not count as mounted.
    QVERIFY(!stick.Release());
    QCOMPARE(runner.Calls().last().program, QString("umount"));
    CCommandRunner::Set(nullptr);
}

// The guiless main creates no widget application, so the test runs without a display. The moc
// include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSensorRules)
#include "tst_sensorrules.moc"
