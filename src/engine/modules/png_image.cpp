// The image module: libpng reads packaged pictures into RGBA rows. Self-contained: it calls
// nothing of the engine, so any program of ours can load it.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" bool SkyDecodeImage(const char* file, int* width, int* height,
                               std::vector<uint8_t>* rgba, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file)) {
        *error = image.message;
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;  // 8-bit sRGB, top row first, whatever the file holds
    rgba->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) {
        *error = image.message;
        png_image_free(&image);
        rgba->clear();
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}
