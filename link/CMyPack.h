#pragma once

#include "_RF_NODE_STAT_S.h"

#include <QString>

class CDoc;
class CSetConversion;
class CSetData;
class CSetSensor;
class CZEVExp;

// The stateless packet codec: builds every frame the instrument sends on the
// data-box line, to the transmission terminal and the Bluetooth relay, and to the
// GPS receiver, and decodes every reply it reads. No port, no lock, no global:
// each operation works on the caller's buffers and returns plain integers. All
// effects of decoding land in the test object (and document) passed in; the bus
// exchange that calls the decoders holds the bus lock for them.
//
// A reply is decoded only when the frame is as long as its kind and presence
// bits require; a shorter one fails like a wrong control byte and leaves every
// output untouched, so a truncated or garbled frame is never read past its end.
//
// Where the test's working state keeps what the codec writes (CExpParaTmp):
//   m_nBattery[BAT_LEVEL]     battery level of the box (0 critical, 1 low, 2+ fine)
//   m_nBattery[BAT_HEALTHY]   last battery level above 1
//   m_nBattery[BAT_RESTART]   stored restart counter of the box (negative: none yet)
//   m_nBattery[BAT_REPORTED]  restart counter reported by the last full reading
//   m_bStartInit              re-initialisation flag (next control-box command
//                             first re-sends the box's initial settings)
//   m_nTiaoBiao[ch][0..4]     five-reading window of a frequency gauge, oldest
//                             first (-6666 empty)
//   m_nYaLiZero               force-sensor zero (kN)
// The exchanges are expected to pass these arrays of the working state as the
// decoders' sensor outputs:
//   oil-pressure presence m_bSenseOpt[0..1], force presence m_bSenseOpt[2..3],
//   displacement sensor types m_nFanXiang[0..11],
//   per-sensor values: oil m_fRun19[0..1], force m_fRun19[2..3].
class CMyPack
{
public:
    enum
    {
        CHANNELS = 16,   // displacement channels of a reading
        WEIYI = 12,      // channels a data box reports
        TYPE_NONE = 6666 // sensor type of a channel without a gauge
    };

    // Indexes into CExpParaTmp::m_nBattery.
    enum
    {
        BAT_LEVEL = 0,
        BAT_HEALTHY = 1,
        BAT_RESTART = 2,
        BAT_REPORTED = 3
    };

    // Reply kinds of judgeMsg.
    enum
    {
        KIND_NONE = -1,
        KIND_PRESENCE = 1, // long 0x05
        KIND_FULL = 2,     // long 0x0B
        KIND_ACK = 3,      // short 0x01
        KIND_4 = 4,        // long 0x04, used by no exchange
        KIND_5 = 5,        // short 0x03, used by no exchange
        KIND_AD = 6,       // long 0x0A
        KIND_QUICK = 7,    // long 0x09
        KIND_8 = 8,        // short 0x0C, used by no exchange
        KIND_CONNECT = 9,  // long 0x0E
        KIND_10 = 10       // short 0x0F, used by no exchange
    };

    // Command numbers of the short requests.
    enum
    {
        CMD_LOAD = 3,
        CMD_UNLOAD = 4,
        CMD_STOP = 5,
        CMD_PRESENCE = 6,
        CMD_QUICK = 7,
        CMD_B = 8,
        CMD_FULL = 9,
        CMD_M = 10,
        CMD_AD = 11,
        CMD_F8 = 13,
        CMD_N = 14,
        CMD_Q = 15,
        CMD_FOLLOWUP = 16
    };

    // Connect request kinds.
    enum
    {
        CONNECT_WAKE = 0,
        CONNECT_RADIO = 1,
        CONNECT_WIRED1 = 130,
        CONNECT_WIRED2 = 131,
        CONNECT_WIRED3 = 132
    };

    // Frame lengths.
    enum
    {
        LEN_SHORT = 6,
        LEN_SENSORSET = 13,
        LEN_CONTROL = 17,
        LEN_CONNECT_REPLY = 12,
        LEN_BTORDER = 9,
        LEN_SOCKINFO = 62,
        LEN_BTINFO = 115,
        LEN_BTEXPINFO = 112,
        LEN_BTSTATE = 21,
        LEN_GPS_REPORT = 24
    };

    CMyPack() = default;

    // ---- checksums ----
    // 8-bit sum of the first count bytes (0 for count 0 or less).
    int GetCS(const unsigned char* bytes, int count) const;
    // 8-bit sum of bytes 1 .. count-1 (0 for count 1 or less): a short frame's
    // checksum with count 4.
    int CheckCS(const unsigned char* bytes, int count) const;

    // ---- data-box line requests ----
    // Short request of a command number for the node; len := 6, returns 1, or
    // 0 for an unknown command number (nothing written). The F commands take
    // their data byte from the control mode (0 box, 1 converter, 2 servo).
    int PackMSG(unsigned char node, unsigned char* buf, int& len, int command, int controlMode) const;
    // Channel configuration 0x48: len := 13, returns 1. useFlags has 16
    // entries, oilPresent and forcePresent 2 each. The coefficient does not
    // reach the frame (the scale word is always 1000).
    int PackMSG(unsigned char node, unsigned char* buf, int& len, const bool* useFlags, float coefficient,
                bool forceMode, const bool* oilPresent, const bool* forcePresent) const;
    // Control parameters 0x47: len := 17, returns 1. The 16-bit fields are
    // held within 0..65535 and the byte fields within 0..255 (never wrapped);
    // the maximum-load value within 2..200. Its checksum leaves out byte 14.
    int PackMSG(unsigned char node, unsigned char* buf, int& len, int setPoint, int unused, int targetAD,
                int loadSpeed, int topUpSpeed, int maxLoadStep, int constant, int pumpPressure) const;

    // ---- connecting ----
    // Connect request of a kind (0 wake-up, 1 radio connect, 130..132 the
    // wired steps); returns 6, or 0 for an unknown kind (nothing written).
    int PackConnect(unsigned char* buf, int kind, unsigned char node) const;
    // A 12-byte connect reply 68 06 06 68 0E: record := (address, ID, 0),
    // returns 1; anything else returns 0 and leaves the record alone.
    int UnPackConnect(const unsigned char* frame, int len, _RF_NODE_STAT_S& record) const;

    // ---- reply classification ----
    // Kind of a frame (KIND_*), address byte into addr for every recognised
    // kind. A frame shorter than its shape (6 bytes short, L + 6 long) is
    // KIND_NONE. An acknowledgement with a non-zero status byte updates the
    // test's restart counter and battery; when it reports a restart of a box
    // already seen, a kind 5 log entry is added, the re-initialisation flag
    // set and *restarted (when given) set true: the exchange then calls the
    // test's ComLinkErr(false, true).
    int judgeMsg(const unsigned char* frame, int len, int& addr, CZEVExp* test,
                 bool* restarted = nullptr) const;

    // ---- field-network radio module and control box (ID setting) ----
    int PackReadHostID(unsigned char* buf) const;                // AA FA 01 -> 3
    int PackWriteHostID(unsigned char* buf, int id) const;       // -> 17
    int PackReadBoxID(unsigned char* buf) const;                 // 10 89 02 00 8B 16 -> 6
    int PackWriteBoxID(unsigned char* buf, int id) const;        // -> 14
    int PackReadSubNode(unsigned char* buf) const;               // 10 4F 00 00 4F 16 -> 6
    int PackWriteSubNode(unsigned char* buf, int subNode) const; // -> 13
    // Host-module read reply: 1 and id when it is longer than 13 bytes and does
    // not begin "SV"; else 0.
    int UnPackHostID(const unsigned char* reply, int len, int& id) const;
    // Host-module write reply: 1 success (4 bytes), -1 failure (another length),
    // 0 not an answer (1 byte or less, or beginning "SV").
    int UnPackHostWrite(const unsigned char* reply, int len) const;
    // Control-box ID reply: 1 and id when longer than 13 bytes with control 0x89.
    int UnPackBoxID(const unsigned char* reply, int len, int& id) const;
    // Control-box acknowledgement (writes, sub-node read): 1 when longer than 5
    // bytes with byte 1 = 0x01; the sub-node number is byte 2.
    int UnPackBoxAck(const unsigned char* reply, int len, int* subNode = nullptr) const;

    // ---- reading conversion ----
    // Full reading (control 0x0B). presence, displacements, raw: 16 entries
    // (13-16 of displacements and raw untouched); oil/force presence and
    // values: 2 each; types: 12. 1 decoded, 0 wrong kind or short frame.
    int UnpackMSG(const unsigned char* reply, int len, bool* presence, bool* oilPresent, bool* forcePresent,
                  int* types, float* displacements, float* raw, float* oilValues, float* forceValues,
                  float& load, float& pressure, int& AD, bool filter, bool spare, CDoc* doc,
                  CZEVExp* test) const;
    // Quick pressure reading (control 0x09).
    int UnpackMSG(const unsigned char* reply, int len, bool* oilPresent, bool* forcePresent, float* oilValues,
                  float* forceValues, float& load, float& pressure, int& AD, bool spare1, bool spare2,
                  CDoc* doc, CZEVExp* test) const;
    // Sensor presence (the exchange has checked the kind); 0 when presence is
    // null or the frame is short.
    int UnpackMSG(const unsigned char* reply, int len, bool* presence, bool* oilPresent, bool* forcePresent,
                  int* types, CDoc* doc) const;
    // AD points (control 0x0A): upper from bytes 11-12, lower from 9-10.
    int UnpackMSG(const unsigned char* reply, int len, int& upper, int& lower) const;

    // Presence status (2 bytes) and sensor types (3 bytes); always 1.
    int GetSenState(const unsigned char* status, bool* forcePresent, bool* oilPresent, bool* presence) const;
    int GetWeiYiSenType(const unsigned char* bytes, int* types) const;
    // Number of 3-byte values a reply carries for these presence flags.
    static int CountWeiYi(const bool* presence);
    static int CountLi(const bool* oilPresent, const bool* forcePresent);

    // One value per present channel 1-12 (3 bytes each) from data; absent
    // channels 0. Returns the number of values read. data must hold 3 bytes per
    // present channel.
    int GetWeiYiSenValue(const unsigned char* data, const bool* presence, float* displacements, float* raw,
                         bool filter, CDoc* doc, CZEVExp* test) const;
    // One gauge value (channel 0-based) to mm; raw := frequency reading of a
    // frequency gauge, else 0.
    float getweiyi(int channel, const unsigned char* bytes, float& raw, bool filter, CDoc* doc,
                   CZEVExp* test) const;
    float GetPingWeiYi(int channel, float reading, CZEVExp* test) const;
    // The same lookup on a channel's calibration table.
    static float GetPingWeiYi(const CSetSensor& sensor, int channel, float reading);
    // Conversions of one gauge type; count is the 3-byte value.
    static float CountToWeiYi(int count);
    static float ThirdToWeiYi(int count);
    // Frequency-gauge window filter: window holds 5 readings, oldest first.
    // Returns the value to use and shifts the reading in.
    static float FilterWindow(int* window, float reading, bool filtering);

    // Pressure values: oil 1, oil 2, force 1, force 2 (3 bytes each when
    // present); count / 100 for oil, / 400 for force; absent 0.
    int GetLiSenValue(const unsigned char* data, const bool* oilPresent, const bool* forcePresent,
                      float* oilValues, float* forceValues) const;
    // Load and pressure conversion through the test's loading plan.
    int GetYali(const bool* oilPresent, const bool* forcePresent, float* oilValues, float* forceValues,
                float& load, float& pressure, int& AD, bool calibrating, bool spare, CDoc* doc,
                CZEVExp* test) const;
    // The same on a loading plan and a force-sensor zero (kN).
    static int GetYali(const bool* oilPresent, const bool* forcePresent, float* oilValues, float* forceValues,
                       float& load, float& pressure, int& AD, bool calibrating, CSetData& data,
                       float forceZero);

    // ---- terminal and Bluetooth relay ----
    int PackBTOrder(unsigned char* buf, int order) const;
    int PackSockInfo(unsigned char* buf, unsigned char command, const QString& address,
                     const QString& port) const;
    int PackBTInfo(unsigned char* buf, const QString& text1, const QString& text2, const QString& text3,
                   const QString& text4, unsigned char command, int action, int value) const;
    int PackBTExpInfo(unsigned char* buf, unsigned char command, const QString& text) const;
    // Terminal status reply (order 4) into the document: 1 taken or not a
    // status reply, 0 a status reply shorter than 21 bytes or without the
    // prefix, the long head and a declared length covering the states.
    int UnPackBT(const unsigned char* reply, int len, CDoc* doc) const;
    // Relay status frame "VKT" 10 00 status detail: 1 recognised (at least 8
    // bytes with 10 00 at offsets 3-4) with the verdict, 0 not such a frame.
    // Command verdict: status 1 -> 0, 0 -> -2, 0x20 -> -5, else the status.
    // Upload verdict: status 1 -> 0, 0x20 -> -5, else the detail code.
    int UnPackRelayState(const unsigned char* reply, int len, bool upload, int& verdict) const;

    // ---- server answers ----
    int UnpackGprs(const unsigned char* reply, int len) const;
    int UnpackGprsVezozEv(const unsigned char* reply, int len) const;
    // Protocol 3: -1, 0, 2 or 3. Protocol 7: 0 "OK" in 16-bit characters, else 2.
    int UnpackGprsP3(const unsigned char* reply, int len) const;
    int UnpackGprsP7(const unsigned char* reply, int len) const;

    // ---- GPS receiver ----
    // The four request packets in sending order (index 0-3); returns the length.
    int PackGpsRequest(unsigned char* buf, int index) const;
    // Binary position report 0x4A: 1 and longitude, latitude in degrees; 0
    // when the markers or the length do not fit (outputs untouched).
    int UnPackGps(const unsigned char* frame, int len, double& first, double& second) const;
    // "$GPRMC" with status A: 1 and longitude, latitude; -1 otherwise.
    int UnPackGpsNew(const unsigned char* frame, int len, double& first, double& second) const;

private:
    static void PutText(unsigned char* dst, const QString& text, int width);
};
