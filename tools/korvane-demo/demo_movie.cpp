// "mv.dat": a short opening movie. Frames are drawn here and piped raw to ffmpeg, which
// encodes MPEG-4 Part 2 video and Vorbis audio (the title music) into Matroska, with the
// bit-exact flags so that every run writes the same bytes.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "demo_build.h"
#include "demo_table.h"
#include "looks.h"
#include "paint_kit.h"
#include "picture.h"
#include "process.h"

namespace fs = std::filesystem;

namespace {

// kFrames is 180, six seconds at 30 fps. The 800x600 size is also written out in ffmpeg's "-s"
// argument, so the two must change together.
constexpr int kWidth = 800, kHeight = 600, kFps = 30, kFrames = 6 * kFps;
// The .wav of this track in the work folder comes from the music job, which is why the movie is
// planned as a late job.
constexpr const char* kMovieMusic = "bgm\\m01.ogg";

void DrawFrame(CPicture& frame, const CPicture& scene, int n) {
    cairo_t* cr = frame.Cr();
    // t runs from 0 up to 179/180 and never reaches 1.
    const double t = static_cast<double>(n) / kFrames;
    // A slow pan and zoom over the night hill.
    cairo_save(cr);
    // The zoom goes from 1.15 at frame 0 down to about 1.0 at the last frame, centred on the
    // middle of the frame, while the 40-unit sideways offset shrinks to 0. At frame 0 the scene's
    // right edge lands at 400 + 1.15 × (800 − 440) = 814, just past the frame edge.
    const double zoom = 1.15 - 0.15 * t;
    cairo_translate(cr, kWidth / 2.0, kHeight / 2.0);
    cairo_scale(cr, zoom, zoom);
    cairo_translate(cr, -kWidth / 2.0 - 40 * (1 - t), -kHeight / 2.0);
    cairo_set_source_surface(cr, scene.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Fade in from black, the title fading in over the second half.
    const double fade = std::min(1.0, t * 4);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    SetColour(cr, 0x000000, 1 - fade);
    cairo_fill(cr);
    // The title first shows at frame 82 (82/180 ≈ 0.456). Its alpha is (t − 0.45) × 3, which
    // reaches 1 by about frame 141.
    if (t > 0.45) {
        STextStyle title;
        title.size = 56;
        title.face = theme::kMincho;
        title.colour = theme::kCream;
        title.glow = 6;
        const double a = std::min(1.0, (t - 0.45) * 3);
        // The text and its glow are drawn into a group and painted at one alpha, so where the glow
        // and the letters overlap they do not add up their transparency.
        cairo_push_group(cr);
        DrawTextBox(cr, "ふたつの灯台", 0, 230, kWidth, 90, title);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, a);
    }
    // The surface is flushed so that everything drawn is in the pixel data before the caller reads
    // it out.
    frame.Flush();
}

}  // namespace

bool CDemoBuild::_PlanMovie() {
    // This is a late job because it reads the title music's .wav, which a first-round music job
    // writes.
    m_LateJobs.push_back([this] { return _MakeMovie(); });
    return true;
}

bool CDemoBuild::_MakeMovie() {
    // The row gives PaintScene the same options an asset table row would: the hill, at night, with
    // the title flag set.
    SDemoRow row;
    row.options["place"] = "hill";
    row.options["time"] = "night";
    row.options["title"] = "1";
    SLookArgs args;
    args.row = &row;
    CPicture scene(kWidth, kHeight);
    // The scene is painted once here; every frame pans over this same picture.
    PaintScene(scene, args);
    scene.Flush();
    const std::string out = _WorkFile("mv.mkv");
    const std::string music = _WorkFile(kMovieMusic) + ".wav";
    // This checks the rendered music, not the packed .ogg, because ffmpeg reads the .wav.
    if (!fs::exists(music)) return _Error("mv.dat: the title music was not rendered");
    // Raw frames come in on stdin as bgra, which matches cairo's ARGB32 byte order on a
    // little-endian host. "-t 6" cuts the music to the movie's length. A single thread, the
    // bitexact flags and "-map_metadata -1" keep the encoder from adding anything that changes
    // from run to run.
    const std::vector<std::string> argv = {"ffmpeg",
                                           "-nostdin",
                                           "-hide_banner",
                                           "-loglevel",
                                           "error",
                                           "-y",
                                           "-threads",
                                           "1",
                                           "-f",
                                           "rawvideo",
                                           "-pix_fmt",
                                           "bgra",
                                           "-s",
                                           "800x600",
                                           "-r",
                                           std::to_string(kFps),
                                           "-i",
                                           "pipe:0",
                                           "-i",
                                           music,
                                           "-t",
                                           std::to_string(kFrames / kFps),
                                           "-map",
                                           "0:v",
                                           "-map",
                                           "1:a",
                                           "-c:v",
                                           "mpeg4",
                                           "-q:v",
                                           "5",
                                           "-pix_fmt",
                                           "yuv420p",
                                           "-c:a",
                                           "libvorbis",
                                           "-q:a",
                                           "2",
                                           "-ar",
                                           "44100",
                                           "-ac",
                                           "2",
                                           "-fflags",
                                           "+bitexact",
                                           "-flags:v",
                                           "+bitexact",
                                           "-flags:a",
                                           "+bitexact",
                                           "-map_metadata",
                                           "-1",
                                           "-f",
                                           "matroska",
                                           out};
    std::string output;
    // Each frame is 800 × 600 × 4 = 1,920,000 bytes. When a write fails, the loop returns false at
    // once and the frames after it are not drawn.
    const bool ok = RunProgram(argv, output, [&](const auto& write) {
        // One frame surface is reused for all 180 frames; the scene paint redraws it fully before
        // the fade and title are laid on top.
        CPicture frame(kWidth, kHeight);
        for (int n = 0; n < kFrames; ++n) {
            DrawFrame(frame, scene, n);
            if (!write(cairo_image_surface_get_data(frame.Surface()),
                       static_cast<size_t>(kWidth) * kHeight * 4))
                return false;
        }
        return true;
    });
    if (!ok) return _Error("mv.dat: ffmpeg failed: " + output);
    // The Matroska file is read back from the work folder and stored under the game name mv.dat.
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.empty()) return _Error("mv.dat: ffmpeg wrote nothing");
    return _Write("mv.dat", bytes);
}
