#pragma once
// CamSimScene: the picture a simulated camera films, drawn with cairo: a
// sky-to-ground gradient that pans with the camera, the camera's name and a
// clock of the frame's time midway down on the left (clear of the pages'
// recording badge at the top middle and their tools along the bottom), and
// at the bottom the time-code band that tests
// read back from decoded pictures (docs/protocols.md 63.9):
//
//   two rows of 64 cells across the full width, each cell white (bit 1) or
//   black (bit 0), most significant bit left; the band is height / 12 tall.
//   row 1: the frame time in ms since 1970 (u64)
//   row 2: pan (i16) | tilt (i16) | zoom (u8) | camera index (u8) | u16 sum
//          of the first 6 bytes of row 2 and the 8 bytes of row 1
//
// A flipped camera turns the picture above the band half round.
// The picture goes to the encoder as I420 in BT.709 video range. A fisheye
// camera wraps the picture above the band round its whole lens circle
// (CamSimFisheyeLens); the band stays flat, so time codes read the same.
// Its caption is smaller and centred on the lens axis, where the app's flat
// view shows it whole.

#include "tools/camsim/CamSimFisheyeLens.h"

#include <cstdint>
#include <string>
#include <vector>

struct CamSimSceneState {
    std::uint64_t timeMs { 0 };
    std::int16_t pan { 0 };
    std::int16_t tilt { 0 };
    std::uint8_t zoom { 1 };
    std::uint8_t cameraIndex { 0 };
    // Mounted the other way up (the flip point on): the picture above the
    // band is turned half round; the band stays, so time codes read the same.
    bool flipped { false };
    // The camera's lamp is on: a warm light falls on the scene from the
    // top right, above the band.
    bool lit { false };
};

class CamSimScene {
public:
    CamSimScene(int width, int height, std::string name);
    ~CamSimScene();
    CamSimScene(const CamSimScene&) = delete;
    CamSimScene& operator=(const CamSimScene&) = delete;

    // Draws the state; the planes stay valid until the next draw.
    void draw(const CamSimSceneState& state);
    void setFisheye(bool fisheye) { m_fisheye = fisheye; }
    const std::uint8_t* plane(int index) const { return m_planes[index].data(); }
    int stride(int index) const { return index == 0 ? m_width : m_width / 2; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The rows above the time-code band as drawn, before any lens: what a
    // fisheye camera wraps round its lens.
    CamSimPicture aboveBand() const;

    // The band's two rows as 16 bytes (row 1 then row 2).
    static std::vector<std::uint8_t> bandBytes(const CamSimSceneState& state);
    // Whether pictures carry the band (on by default, as tests read it).
    // The demo world a person looks at turns it off: the scene then goes
    // down to the picture's edge.
    static void setTimeCodeBand(bool shown);
    static bool timeCodeBand();

private:
    void toI420();
    void throughLens();
    int bandRows() const;

    CamSimPicture planesAboveBand() const;

    int m_width;
    int m_height;
    std::string m_name;
    bool m_fisheye { false };
    struct _cairo_surface* m_surface { nullptr };
    std::vector<std::uint8_t> m_planes[3];
    CamSimPicture m_beforeLens;
};
