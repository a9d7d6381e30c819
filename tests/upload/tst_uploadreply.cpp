// The verdict on the bytes a platform or relay answers to an upload packet,
// on a buffer of exactly the reply's size: nothing that came is taken for no
// reply, and no reply is never taken for an answer.
#include "CDoc.h"

#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

class TestUploadReply : public QObject
{
    Q_OBJECT

private slots:
    void judge_data();
    void judge();
};

void TestUploadReply::judge_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("linkType");
    QTest::addColumn<int>("sendMode");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<bool>("understood");
    // Nothing came: no reply, whatever the platform's rule would make of bytes.
    for (int protocol : {0, 2, 3, 7, 8}) {
        QTest::addRow("nothing, platform %d, upload path", protocol)
            << QByteArray() << protocol << 1 << 0 << -1 << true;
        QTest::addRow("nothing, platform %d, own rule", protocol)
            << QByteArray() << protocol << 0 << 1 << -1 << true;
    }
    // One byte came: an answer no rule takes, or the platform's refusal.
    QTest::newRow("one byte, platform 0")
        << QByteArray("V") << 0 << 0 << 1 << int(CDoc::ReplyNotUnderstood) << false;
    QTest::newRow("one byte, platform 3")
        << QByteArray(1, '\0') << 3 << 0 << 1 << int(CDoc::ReplyNotUnderstood) << false;
    QTest::newRow("one byte, platform 7") << QByteArray("O") << 7 << 0 << 1 << 2 << true;
    QTest::newRow("'O' and a zero, platform 7") << QByteArray("O\0", 2) << 7 << 0 << 1 << 2 << true;
    QTest::newRow("relay frame cut at 7 bytes")
        << QByteArray("VKT\x10\x00\x01\x00", 7) << 3 << 1 << 0 << int(CDoc::ReplyNotUnderstood) << false;
    QTest::newRow("relay frame of 8 bytes, detail 9")
        << QByteArray("VKT\x10\x00\x02\x09\x0b", 8) << 3 << 1 << 0 << 9 << true;
}

void TestUploadReply::judge()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, protocol);
    QFETCH(int, linkType);
    QFETCH(int, sendMode);
    QFETCH(int, verdict);
    QFETCH(bool, understood);
    // Exactly the reply's bytes, so that a read past them shows under the
    // address sanitizer; an empty reply still comes with a pointer, as the
    // exchange's buffer does.
    const int n = reply.size();
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[std::max(n, 1)]);
    std::memcpy(bytes.get(), reply.constData(), size_t(n));
    bool took = !understood;
    QCOMPARE(CDoc::JudgeUploadReply(bytes.get(), n, linkType, sendMode, protocol, took), verdict);
    QCOMPARE(took, understood);
}

QTEST_GUILESS_MAIN(TestUploadReply)
#include "tst_uploadreply.moc"
