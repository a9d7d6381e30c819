// The self-check against the simulated data box: the texts of its three steps
// in order, the intervals of its timer, its sounds, and a second run that
// starts from the beginning again.
#include "CDlgAutoCheck.h"
#include "CSimBox.h"
#include "tst_dlgnet_fixture.h"
#include "ui_CDlgAutoCheck.h"

#include <QTimer>
#include <QtTest>

namespace {
const QString kBlue = QStringLiteral("<b><font color=blue>      %1</font></b>");
const QString kRed = QStringLiteral("<b><font color=red>      %1</font></b>");

// The dialog's timeline: after each tick, the interval armed and the texts shown.
QStringList Run(CDlgAutoCheck& check)
{
    QStringList seen;
    const auto snap = [&check, &seen] {
        seen << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(check.m_pTimer->isActive() ? check.m_pTimer->interval() : 0)
                    .arg(check.ui->lbShow1->text(), check.ui->lb1->text(), check.ui->lbShow2->text(),
                         check.ui->lb2->text(), check.ui->lbShow3->text(), check.ui->lb3->text());
    };
    snap();
    for (int tick = 0; tick < 7 && check.result() == 0; ++tick) {
        check.UpdateTime();
        snap();
    }
    return seen;
}
} // namespace

class TestDlgAutoCheck : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_net = new CNetFixture;
        QVERIFY(m_net->IsValid());
        m_test = m_net->AddTest(0, 3);
        m_net->UseShortDataCom();
        gCtrlInfo.m_nCurExp = 0;
        SENSORNUM = 8;
    }
    void cleanup()
    {
        delete m_net;
        m_net = nullptr;
        SENSORNUM = 8;
    }

    void timeline()
    {
        // The default box: gauges 1 to 4 and oil-pressure sensor 1#, no pressure sensor.
        CDlgAutoCheck check;
        const QString c1 = QStringLiteral("> 正在检测油压传感器的连接，请稍候……");
        const QString c2 = QStringLiteral("> 正在检测压力传感器的连接，请稍候……");
        const QString c3 = QStringLiteral("> 正在检测位移传感器的连接，请稍候……");
        const QString r1 = kBlue.arg(QStringLiteral("1#油压传感器连接正常"));
        const QString r2 = kRed.arg(QStringLiteral("压力传感器未连接或连接异常"));
        const QString r3 = kBlue.arg(QStringLiteral("1# 2# 3# 4# 位移传感器连接正常"));
        const QStringList expected = {
            QStringList({"1000", c1, "", "", "", "", ""}).join('|'),
            QStringList({"1000", c1, r1, "", "", "", ""}).join('|'),
            QStringList({"1000", c1, r1, c2, "", "", ""}).join('|'),
            QStringList({"1000", c1, r1, c2, r2, "", ""}).join('|'),
            QStringList({"1000", c1, r1, c2, r2, c3, ""}).join('|'),
            QStringList({"2000", c1, r1, c2, r2, c3, r3}).join('|'),
            QStringList({"0", c1, r1, c2, r2, c3, r3}).join('|'),
        };
        QCOMPARE(Run(check), expected);
        QCOMPARE(check.result(), int(QDialog::Accepted));
        // One short beep per success, three long ones for the failure.
        QCOMPARE(m_net->m_beeps,
                 (QList<QPair<int, int>>{{3000, 100}, {3000, 500}, {3000, 500}, {3000, 500}, {3000, 100}}));

        // The next run starts again with the check of step 1.
        m_net->m_beeps.clear();
        CDlgAutoCheck again;
        QCOMPARE(Run(again), expected);
    }

    void channelsAboveSensorNumNotListed()
    {
        SENSORNUM = 4;
        CDlgAutoCheck check;
        check.m_bConnect[5] = true; // channel 6, beyond the instrument's channels
        check.m_bConnect[0] = check.m_bConnect[1] = check.m_bConnect[3] = false;
        for (int i = 0; i < 5; ++i)
            check.UpdateTime();
        QCOMPARE(check.ui->lb3->text(), kBlue.arg(QStringLiteral("3# 位移传感器连接正常")));
    }

    // The sensor-state request goes unanswered and the full reading that
    // follows reports gauges 1 to 4: the displacement line lists them, since
    // both readings fill the one connected array.
    void displacementLine_takesTheFullReadingsFlags()
    {
        // Silent for the request's three tries on the line.
        QVERIFY(m_net->m_field.Edit(3, [](CSimBox& box) { box.m_nSilentNext = 3; }));
        CDlgAutoCheck check;
        Run(check);
        QCOMPARE(check.ui->lb1->text(), kBlue.arg(QStringLiteral("1#油压传感器连接正常")));
        QCOMPARE(check.ui->lb3->text(), kBlue.arg(QStringLiteral("1# 2# 3# 4# 位移传感器连接正常")));
    }

    void failedReadingAndSilence()
    {
        m_net->m_field.SetLineSilent(true);
        m_test->m_SetBeep.m_Entry[0].m_bOn = false;
        CDlgAutoCheck check;
        const QStringList seen = Run(check);
        QCOMPARE(check.ui->lb1->text(), kRed.arg(QStringLiteral("获取失败")));
        QCOMPARE(check.ui->lb2->text(), kRed.arg(QStringLiteral("获取失败")));
        QCOMPARE(check.ui->lb3->text(), kRed.arg(QStringLiteral("获取失败")));
        QVERIFY(seen.at(4).contains(QStringLiteral("> 正在检测位移传感器的连接")));
        QCOMPARE(check.result(), int(QDialog::Accepted));
        QVERIFY(m_net->m_beeps.isEmpty());
    }

private:
    CNetFixture* m_net = nullptr;
    CZEVExp* m_test = nullptr;
};

QTEST_MAIN(TestDlgAutoCheck)
#include "tst_dlgautocheck.moc"
