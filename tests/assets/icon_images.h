#pragma once

#include <QByteArray>
#include <QImage>
#include <string>
#include <vector>

// What a Windows icon resource (.ico) shows: each of its images with its size, its colour depth
// and its pixels, whether the encoder stored that image as a bitmap or as PNG. How it was
// compressed and where in the file it lies are left out, so a new version of the encoder that
// stores the same pictures differently reads the same.
struct IconImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // as the icon's directory states it, and the stored image agrees
    QImage pixels;        // premultiplied, so that every fully transparent pixel reads alike

    bool operator==(const IconImage&) const = default;
};

struct IconImages {
    bool valid = false;
    std::string error;
    std::vector<IconImage> images; // in the directory's order
};

IconImages readIconImages(const QByteArray& ico);
