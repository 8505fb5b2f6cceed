/*
 * Samples the heap and the frame time once per frame, smooths both, and writes them as text to one
 * of two labels. Update fills the fields that PlainText and RichText then format, so those two
 * show the values of the last Update. Sampling stops while the main label is missing or inactive,
 * even when the text goes to the second label.
 */
#include "framework/startup/FPSDisplay.h"

#include <malloc.h>

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"

namespace Quorvel::Utility {

float FPSDisplay::HeapInUse() {
    // mallinfo2 is a glibc call; uordblks is the number of bytes in allocated blocks.
    struct mallinfo2 info = mallinfo2();
    return static_cast<float>(info.uordblks);
}

std::string FPSDisplay::FormatNumber(float value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "+Infinity" : "-Infinity");
    double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    if (rounded == 0.0) rounded = 0.0;  // minus zero takes the positive form
    char text[64];
    // The width of 6 covers digits, point and decimals, with the sign written apart: -3.14159
    // rounds to -3.14 and becomes "-003.14".
    std::snprintf(text, sizeof text, "%c%06.2f", rounded < 0 ? '-' : '+', std::fabs(rounded));
    return text;
}

std::string FPSDisplay::PlainText() const {
    // The average is a time per frame, so its inverse is the rate; while it is still zero the text
    // reads "+Infinity".
    return FormatNumber(1.0f / fpsAVG) + " FPS\n" + FormatNumber(gcMemoryInMB) + " MB Total\n" +
           FormatNumber(gcDiffAVGkB) + " kB/frame";
}

std::string FPSDisplay::RichText() const {
    return "<color=#00ffffff>" + FormatNumber(1.0f / fpsAVG) + "</color> FPS\n" + FormatNumber(gcDiffAVGkB) +
           " kB Diff\n" + FormatNumber(gcMemoryInMB) + " MB Total";
}

void FPSDisplay::Update() {
    // The flag is static and is not cleared here, so labels created later remove themselves too.
    if (selfdestruct) {
        world().Destroy(gameObject());
        return;
    }
    engine::Text* main = label.Get();
    if (!main || !main->gameObject().activeInHierarchy()) return;
    gcMemory = HeapInUse();
    gcDiff = gcMemory - lastGcMemory;
    lastGcMemory = gcMemory;
    // Each frame moves the average 3% of the way to the new sample. From 0, with frames of 0.02 s,
    // fpsAVG goes 0.0006, then 0.00118, so the shown rate starts high and settles towards 50.
    gcDiffAVG += (gcDiff - gcDiffAVG) * 0.03f;
    fpsAVG += (world().time().unscaledDeltaTime - fpsAVG) * 0.03f;
    gcMemoryInMB = gcMemory * byteToMB;
    gcDiffAVGkB = gcDiffAVG * byteTokB;
    if (!updateText) return;
    if (writeSecondLabel) {
        if (engine::Text* second = secondLabel.Get()) second->text = PlainText();
    } else {
        main->text = richText ? RichText() : PlainText();
    }
}

// With the text off, "FPS" stays on the labels while the averages keep running.
void FPSDisplay::ToggleTextUpdate() {
    updateText = !updateText;
    if (engine::Text* main = label.Get()) main->text = "FPS";
    if (engine::Text* second = secondLabel.Get()) second->text = "FPS";
}

void FPSDisplay::DestroyAllFPSLabels() { selfdestruct = true; }

void FPSDisplay::Reflect(engine::Reflector& r) {
    r.Field("label", label);
    r.Field("secondLabel", secondLabel);
    r.Field("richText", richText);
    r.Field("writeSecondLabel", writeSecondLabel);
    r.Field("curTimeFac", curTimeFac);
    r.Field("updateText", updateText);
    r.Method("ToggleTextUpdate", &FPSDisplay::ToggleTextUpdate);
}

}  // namespace Quorvel::Utility
