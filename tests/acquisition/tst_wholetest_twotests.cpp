// Two whole tests side by side on one data-box line, each with its own data
// box and control box: both run to their ends with the records, targets, log
// and file of a test that ran alone, and their exchanges never overlap on the
// line.
#include "tst_wholetest_checks.h"

#include <algorithm>

using namespace WholeTest;

class TestWholeTestTwoTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gCtrlInfo.InitFullGuiFan(); }

    void twoTestsOnOneBus_bothRunToTheirEnds()
    {
        CAcqHarness::Options o;
        o.tests = 2;
        CAcqHarness h(o);
        QVERIFY(h.IsValid());
        SPlan a;
        a.max = 1200;
        a.xieLevels = 3;
        SPlan b;
        b.type = 1;
        b.code = QStringLiteral("GB50007-2011");
        b.first = 300;
        b.step = 300;
        b.max = 900;
        b.xieLevels = 3;
        QVERIFY(ApplyPlan(h.Exp(0), a));
        QVERIFY(ApplyPlan(h.Exp(1), b));
        h.Start(0);
        h.RunFor(7 * 60 * 1000);
        h.Start(1);
        QVERIFY(h.RunUntil([&] { return !h.Thread(0)->isRunning() && !h.Thread(1)->isRunning(); },
                           72LL * 3600 * 1000));
        QVERIFY(h.RunUntilEnded(0, 1000));
        QVERIFY(h.RunUntilEnded(1, 1000));

        const SPlan plans[2] = {a, b};
        for (int slot = 0; slot < 2; ++slot) {
            const CSetData& d = h.Exp(slot)->m_SetData;
            WHOLE_CHECK_END(h, slot);
            const SRun run = Collect(h, slot);
            WHOLE_CHECK_LOADING(run, plans[slot], d);
            WHOLE_CHECK_UNLOADING(run, AutoTargets(plans[slot]), d);
            WHOLE_CHECK_TRACE(h, slot, AutoTrace(plans[slot]));
            WHOLE_CHECK_LOG(h, slot, QStringLiteral("自动卸载!"), AutoTrace(plans[slot]).size());
            WHOLE_CHECK_NO_ALARM(h, slot);
            WHOLE_CHECK_FILE(h, slot);
            // Each box was steered by its own test only: its last set-point is
            // its own plan's last target.
            double setPoint = 0;
            h.Box(slot, [&](CSimBox& box) { setPoint = box.SetPoint(); });
            QCOMPARE(setPoint, 600.0 + 0.1 * plans[slot].max);
        }
        QVERIFY(h.Exp(0)->GetFilePath(false, false) != h.Exp(1)->GetFilePath(false, false));

        // One exchange at a time on the line, whichever test it served.
        QVector<CAcqHarness::Exchange> ex = h.Exchanges();
        std::sort(ex.begin(), ex.end(), [](const CAcqHarness::Exchange& x, const CAcqHarness::Exchange& y) {
            return x.start < y.start;
        });
        int both[2] = {0, 0};
        for (int i = 0; i < ex.size(); ++i) {
            if (ex[i].address == 3 || ex[i].address == 4)
                ++both[ex[i].address - 3];
            if (i > 0)
                QVERIFY2(ex[i].start >= ex[i - 1].end,
                         qPrintable(QStringLiteral("exchanges overlap at %1 ms").arg(ex[i].start)));
        }
        QVERIFY(both[0] > 100 && both[1] > 100);
    }
};

QTEST_MAIN(TestWholeTestTwoTests)
#include "tst_wholetest_twotests.moc"
