#pragma once

// Golden frames of the instrument's lines, typed from the documented layouts:
// data-box requests and replies, connect and ID-setting frames, the terminal's
// "VKT" frames and the GPS receiver's packets. The codec tests compare the
// codec's frames with these byte for byte, and the simulated field devices
// answer them, so that neither can drift from the layout unnoticed.
//
// Bytes are hexadecimal pairs separated by blanks; GoldenFrames::Bytes(name)
// gives them as a QByteArray (empty for an unknown name).

#include <cstring>
#include <QByteArray>

namespace GoldenFrames {

struct Frame
{
    const char* name;
    const char* hex;
};

inline constexpr Frame kFrames[] = {

    // ---- data-box requests, node 5 (short frames: 10 control node data sum 16) ----
    // command 3, control mode 0
    {"F3_mode0", "10 46 05 01 4C 16"},
    // command 4, control mode 0
    {"F4_mode0", "10 46 05 02 4D 16"},
    // command 5, control mode 0
    {"F5_mode0", "10 46 05 04 4F 16"},
    // command 13, control mode 0
    {"F13_mode0", "10 46 05 08 53 16"},
    // command 3, control mode 1
    {"F3_mode1", "10 46 05 11 5C 16"},
    // command 4, control mode 1
    {"F4_mode1", "10 46 05 12 5D 16"},
    // command 5, control mode 1
    {"F5_mode1", "10 46 05 14 5F 16"},
    // command 13, control mode 1
    {"F13_mode1", "10 46 05 18 63 16"},
    // command 3, control mode 2
    {"F3_mode2", "10 46 05 21 6C 16"},
    // command 4, control mode 2
    {"F4_mode2", "10 46 05 22 6D 16"},
    // command 5, control mode 2
    {"F5_mode2", "10 46 05 24 6F 16"},
    // command 13, control mode 2
    {"F13_mode2", "10 46 05 28 73 16"},
    // command 6, E presence
    {"cmd6", "10 45 05 00 4A 16"},
    // command 7, D quick pressure
    {"cmd7", "10 44 05 00 49 16"},
    // command 8, B
    {"cmd8", "10 42 05 00 47 16"},
    // command 9, K full reading
    {"cmd9", "10 4B 05 00 50 16"},
    // command 10, M
    {"cmd10", "10 4D 05 00 52 16"},
    // command 11, J AD points
    {"cmd11", "10 4A 05 00 4F 16"},
    // command 14, N
    {"cmd14", "10 4E 05 00 53 16"},
    // command 15, Q
    {"cmd15", "10 51 05 00 56 16"},
    // command 16, R follow-up
    {"cmd16", "10 52 05 00 57 16"},

    // ---- channel configuration 0x48 (sum of bytes 1-10) ----
    // all 16 channels in use, oil sensor 1 only, node 1
    {"sensorset_all_oil1_node1", "68 07 07 68 48 01 00 00 01 03 E8 AB 16"},
    // channels 1-4 in use, force mode, force sensors 1 and 2, node 3
    {"sensorset_ch1to4_force12_node3", "68 07 07 68 48 03 FF F0 0C 03 E8 A7 16"},
    // channels 1-4 in use, force mode, no force sensor (code 4), node 3
    {"sensorset_none_forcemode_node3", "68 07 07 68 48 03 FF F0 04 03 E8 9F 16"},
    // channel 16 off, oil sensor 2 only, node 2
    {"sensorset_ch16_off_oil2_node2", "68 07 07 68 48 02 80 00 02 03 E8 2D 16"},
    // all channels, oil mode, no oil sensor (code 1), node 2
    {"sensorset_oil_none_node2", "68 07 07 68 48 02 00 00 01 03 E8 AC 16"},

    // ---- control parameters 0x47 (sum of bytes 1-13: byte 14 is left out) ----
    // node 5, set-point 1200, target AD 1800, speeds 50/30, step 20, constant 10, pump 100
    {"control_node5", "68 0B 0B 68 47 05 04 B0 0A 64 07 08 32 1E 14 4B 16"},
    // as control_node5 with step 200: same checksum
    {"control_node5_step200", "68 0B 0B 68 47 05 04 B0 0A 64 07 08 32 1E C8 4B 16"},
    // set-point and target AD 70000, speeds and pump 300, step 500: held at the top
    {"control_clamped_high", "68 0B 0B 68 47 05 FF FF 0A FF FF FF FF FF C8 CD 16"},
    // set-point and target AD -5, speeds and pump -1, step 0: held at the bottom
    {"control_clamped_low", "68 0B 0B 68 47 05 00 00 0A 00 00 00 00 00 02 D4 16"},

    // ---- connect requests and reply ----
    // kind 0 wake-up, node 2
    {"wake_node2", "10 40 02 12 54 16"},
    // kind 0 wake-up, node 3
    {"wake_node3", "10 40 03 12 55 16"},
    // kind 1 radio connect, node 5
    {"connect_node5", "10 43 05 12 5A 16"},
    // node search, node 1
    {"connect_node1", "10 43 01 12 56 16"},
    // node search, node 10
    {"connect_node10", "10 43 0A 12 5F 16"},
    // wired step 1
    {"wired130", "10 82 01 00 83 16"},
    // wired step 2
    {"wired131", "10 83 01 00 84 16"},
    // wired step 3
    {"wired132", "10 84 01 00 85 16"},
    // connect reply: address 7, box ID 0x1234
    {"connect_reply_node7", "68 06 06 68 0E 07 00 00 12 34 CF 16"},

    // ---- radio module (AA FA) and control box ID frames ----
    // read the host ID
    {"host_read", "AA FA 01"},
    // write host ID 100
    {"host_write_100", "AA FA 03 64 01 03 07 03 02 01 01 00 00 00 64 00 00"},
    // write host ID 99999
    {"host_write_99999", "AA FA 03 9F 01 03 07 03 02 01 01 00 01 86 9F 00 00"},
    // read the control-box ID
    {"box_read", "10 89 02 00 8B 16"},
    // write control-box ID 100 (sum of bytes 4-11)
    {"box_write_100", "68 08 08 68 88 02 00 00 00 64 00 00 EE 16"},
    // write control-box ID 99999
    {"box_write_99999", "68 08 08 68 88 02 00 01 86 9F 00 00 B0 16"},
    // read the sub-node number
    {"subnode_read", "10 4F 00 00 4F 16"},
    // write sub-node 3 (sum of bytes 4-10)
    {"subnode_write_3", "68 07 07 68 0A 02 03 02 64 0B EA 6A 16"},
    // write sub-node 200
    {"subnode_write_200", "68 07 07 68 0A 02 C8 02 64 0B EA 2F 16"},

    // ---- data-box replies, node 5 ----
    // acknowledgement without status
    {"ack_node5_status0", "10 01 05 00 06 16"},
    // acknowledgement: restart counter 2, battery 3
    {"ack_node5_status23", "10 01 05 23 29 16"},
    // acknowledgement: restart counter 3, battery 1
    {"ack_node5_status31", "10 01 05 31 37 16"},
    // sensor presence: channels 1-4 and oil 1; types ch1 1, ch2 2, ch3 0, ch4 and 5-12 none
    {"presence_node5", "68 07 07 68 05 05 10 0F FF FF C9 66 16"},
    // full reading: channels 1-3 and oil 1; types ch1 0, ch2 0, ch3 2; values 0x000001, 0xFFFFFF, 321150, oil
    // 180000
    {"full_node5", "68 13 13 68 0B 05 10 07 FF FF E0 00 00 01 FF FF FF 04 E6 7E 02 BF 20 DA 16"},
    // as full_node5 with status byte 0x23 in byte 2
    {"full_node5_status23", "68 13 23 68 0B 05 10 07 FF FF E0 00 00 01 FF FF FF 04 E6 7E 02 BF 20 EA 16"},
    // full reading: force sensor 1 only, count 160000
    // full reading: channel 1 only, a frequency gauge (type 1) at 250.00 Hz (count 25000), oil 1 180000
    {"full_node5_freq1", "68 0D 0D 68 0B 05 10 01 FF FF FD 00 61 A8 02 BF 20 06 16"},
    {"full_node5_force1", "68 0A 0A 68 0B 05 40 00 FF FF FF 02 71 00 3C 16"},
    // quick pressure: oil 1, count 180000
    {"quick_node5", "68 07 07 68 09 05 10 00 02 BF 20 75 16"},
    // quick pressure: oil 1 count 180000, oil 2 count 120000
    {"quick_node5_oil12", "68 0A 0A 68 09 05 30 00 02 BF 20 01 D4 C0 30 16"},
    // AD points: lower 600, upper 3000
    {"ad_node5", "68 09 09 68 0A 05 00 00 00 02 58 0B B8 A6 16"},

    // ---- transmission terminal and Bluetooth relay ("VKT") ----
    // order 9 (inspection orders)
    {"bt_order9", "56 4B 54 10 09 00 00 09 16"},
    // order 4 (terminal status)
    {"bt_order4", "56 4B 54 10 04 00 00 04 16"},
    // server frame R, "192.168.1.10" port "5005" (sum of bytes 4-59)
    {"sockinfo_R",
     "56 4B 54 68 35 35 68 52 00 31 39 32 2E 31 36 38 2E 31 2E 31 30 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 35 30 30 35 00 00 00 00 00 00 01 46 16"},
    // server frame R, an address of 45 "a": first 40 kept
    {"sockinfo_R_long",
     "56 4B 54 68 35 35 68 52 00 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 "
     "61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 35 30 30 35 00 00 00 00 00 00 01 17 16"},
    // announcement Q: "0001", "0002", "ProjA", "P12", action 1, value 0 (sum of bytes 4-112)
    {"btinfo_Q", "56 4B 54 68 6A 6A 68 51 00 30 30 30 56 4B 54 2D 44 57 00 00 00 00 00 00 00 00 00 00 00 30 "
                 "30 30 31 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 30 30 30 32 00 00 00 00 00 00 00 "
                 "00 00 00 00 00 00 00 00 00 50 72 6F 6A 41 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 50 "
                 "31 32 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 01 01 EF 16"},
    // announcement Q with empty texts, action 0, value 0
    {"btinfo_empty", "56 4B 54 68 6A 6A 68 51 00 30 30 30 56 4B 54 2D 44 57 00 00 00 00 00 00 00 00 00 00 00 "
                     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 01 DC 16"},
    // fourth builder: command P, text "Pile-7" (sum of bytes 4-109)
    {"btexpinfo_P", "56 4B 54 68 67 67 68 50 00 50 69 6C 65 2D 37 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 75 16"},
    // relay status 1
    {"relay_accepted", "56 4B 54 10 00 01 00 01 16"},
    // relay status 0x20 (pile number refused)
    {"relay_refused_pile", "56 4B 54 10 00 20 00 20 16"},
    // relay status 0
    {"relay_status0", "56 4B 54 10 00 00 00 00 16"},
    // relay status 2, detail code 9
    {"relay_status2_detail9", "56 4B 54 10 00 02 09 0B 16"},
    // terminal status: paired, connected, GPS 114.5 / 22.25 (little-endian floats), card ready
    {"bt_state", "56 4B 54 68 0E 0E 68 04 00 01 01 01 00 00 E5 42 00 00 B2 41 01 A6 16"},
    // terminal status: pairing interrupted, no GPS, card short of space
    {"bt_state_nogps", "56 4B 54 68 0E 0E 68 04 00 02 00 00 00 00 00 00 00 00 00 00 02 8C 16"},

    // ---- GPS receiver (TSIP) ----
    // request 1 of 4
    {"gps_req0", "10 26 10 03"},
    // request 2 of 4
    {"gps_req1", "10 24 10 03"},
    // request 3 of 4
    {"gps_req2", "10 3C 00 10 03"},
    // request 4 of 4
    {"gps_req3", "10 21 10 03"},
    // position report 0x4A: latitude 0.5 rad, longitude 2.0 rad
    {"gps_report", "10 4A 3F 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 10 03"},
};

// Text answers and sentences.
// The maker's platform: a 28-byte answer behind the family prefix; byte 18
// carries 'S' (accepted) or 'E' and a two-digit error code, offset 26 'F'.
inline constexpr char kGprsSok[] = "VKT000000000000000SOK00000F0";
inline constexpr char kGprsE12[] = "vKt000000000000000E1200000F0";
inline constexpr char kGprsE11[] = "VKT000000000000000E1100000F0";
inline constexpr char kGprsE05[] = "VKT000000000000000E0500000F0";
inline constexpr char kGprsE66[] = "VKT000000000000000E6600000F0";
// Protocol 2.
inline constexpr char kVezozOk[] = "gprsdr>result_ok<gprsdr";
inline constexpr char kVezozOkCaps[] = "GPRSDR>RESULT_OK<GPRSDR";
inline constexpr char kVezozDash[] = "gprsdr>result-ok<gprsdr";
// NMEA position as the GPS link assembles it: it ends one character after the
// comma behind the E/W letter.
inline constexpr char kGprmc[] = "$GPRMC,123519,A,2234.5678,N,11400.1234,E,0";
inline constexpr char kGprmcSouthWest[] = "$GPRMC,123519,A,2234.5678,S,11400.1234,W,0";
inline constexpr char kGprmcVoid[] = "$GPRMC,123519,V,2234.5678,N,11400.1234,E,0";

inline QByteArray Bytes(const char* name)
{
    for (const Frame& f : kFrames) {
        if (std::strcmp(f.name, name) == 0)
            return QByteArray::fromHex(QByteArray(f.hex).replace(' ', QByteArray()));
    }
    return QByteArray();
}

} // namespace GoldenFrames
