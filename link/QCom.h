#pragma once

#include "_RF_NODE_STAT_S.h"
#include "QLinuxCom.h"

#include <QVector>

// The serial port every part of the program creates: a QLinuxCom that cuts the
// received byte stream into frames by the port's link type (m_nLinkType):
//   0 data-box short (10 .. 16, six bytes) and long (68 L L 68 .. 16) frames,
//     also any type other than 1 to 4;
//   1 replies on the serial upload transport (server, terminal, relay; the
//     rules follow gGPRSType, m_nProtocol and m_nSendType);
//   2 GPS: "$GPRMC" sentences with a valid fix, binary position reports 10 4A;
//   3 text lines ending CR LF;
//   4 data-box frames behind the prefix "VKT", checksum compared.
// Frames are recognised by shape; meaning is left to the codec.
//
// Closing the port is the owner's business; the destructor releases the
// descriptor the object still holds.
class QCom : public QLinuxCom
{
public:
    QCom();
    ~QCom() override;

    // Empties the pool (count 0, write position 0) and keeps mode.
    void Init(RX_DATA_POOL* pool, int mode) override;
    // Takes one received byte: 2 it completed a frame (the pool holds it from
    // offset 0, nCount bytes), 1 taken or the frame in progress dropped,
    // 0 the pool was empty and the byte starts no frame.
    int PacketProcess(RX_DATA_POOL* pool, unsigned char byte) override;

    // Answers of the field network from the last connect of a data box.
    QVector<_RF_NODE_STAT_S> m_vecNodeStat;

    // Commas of the "$GPRMC" sentence in progress; one counter shared by all
    // ports (only the GPS port, used by the GPS thread alone, touches it).
    static int signNum;

private:
    int ProcessType0(RX_DATA_POOL* pool, unsigned char b);
    int ProcessType1(RX_DATA_POOL* pool, unsigned char b);
    int ProcessType2(RX_DATA_POOL* pool, unsigned char b);
    int ProcessType3(RX_DATA_POOL* pool, unsigned char b);
    int ProcessType4(RX_DATA_POOL* pool, unsigned char b);

    // The steps the rules are written in.
    int Start(RX_DATA_POOL* pool, unsigned char b);
    int Append(RX_DATA_POOL* pool, unsigned char b);
    int Complete(RX_DATA_POOL* pool, unsigned char b);
    int Drop(RX_DATA_POOL* pool);
    int Refuse(unsigned char b, bool report);
};
