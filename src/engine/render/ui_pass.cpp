/*
 * Draws the graphics of all sorted canvases as flat or textured quads in screen units, each in its
 * own draw call. Draw walks them in order, works out rectangle, colour and texture, and sends the
 * corners through Quad, which reuses one small vertex buffer and needs the bindings Draw made.
 * Textures, fonts and rendered texts are cached between frames, and TrimTexts drops old texts once
 * drawing is done.
 */
#include "engine/render/ui_pass.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/gl_program.h"
#include "engine/ui/ui.h"

namespace engine::render {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform mat4 uProj;
out vec2 vUv;
void main() { vUv = aUv; gl_Position = uProj * vec4(aPos, 0.0, 1.0); }
)";

// Texts are rendered in white and only their alpha is used, so one cached text serves whatever
// colour the graphic has.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uMode;  // 0 flat, 1 texture colour, 2 texture alpha (text)
out vec4 fragColor;
void main() {
    if (uMode == 0) fragColor = uColor;
    else if (uMode == 1) fragColor = texture(uTex, vUv) * uColor;
    else fragColor = vec4(uColor.rgb, uColor.a * texture(uTex, vUv).a);
}
)";

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct CachedText {
    GLuint tex = 0;
    int w = 0, h = 0;
    int lastFrame = 0;
};

}  // namespace

struct UiPass::Impl {
    GLuint program = 0, vao = 0, vbo = 0;
    std::string error;
    GLint proj = -1, color = -1, mode = -1;
    // The weak pointer doesn't keep the texture alive; it tells whether the entry still belongs to
    // the texture now at that address.
    struct Uploaded {
        std::weak_ptr<Texture> source;
        GLuint id = 0;
        uint64_t revision = 0;
    };
    std::unordered_map<const Texture*, Uploaded> textures;
    std::unordered_map<int, TTF_Font*> fonts;
    std::unordered_map<std::string, CachedText> texts;
    bool ttf = false;

    // Uploads a texture once, and again whenever its pixels change (video frames).
    GLuint TextureOf(const std::shared_ptr<Texture>& t) {
        auto it = textures.find(t.get());
        // For a destroyed texture lock() gives null, which can't equal t, so a new texture at a
        // reused address gets its own upload.
        if (it != textures.end() && it->second.source.lock() == t) {
            if (it->second.revision == t->revision) return it->second.id;
            glBindTexture(GL_TEXTURE_2D, it->second.id);
            // Specifies the storage anew, so the size may change along with the pixels.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, t->rgba.data());
            it->second.revision = t->revision;
            return it->second.id;
        }
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // GL's default minifying filter expects mipmaps, and without them the texture would count
        // as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->rgba.data());
        // The entry belonged to an earlier texture at this address; its GL texture is freed before
        // the entry is overwritten.
        if (it != textures.end()) glDeleteTextures(1, &it->second.id);
        textures[t.get()] = {t, id, t->revision};
        return id;
    }

    // Opens each size once and caches failures as null too, so a missing font file isn't tried
    // again for every text. Sizes outside 6 to 200 are clamped: 300 gives the 200 font.
    TTF_Font* Font(int size) {
        size = std::clamp(size, 6, 200);
        auto it = fonts.find(size);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = ttf ? TTF_OpenFont(kFontPath, size) : nullptr;
        fonts[size] = f;
        return f;
    }

    // A text wider than its rectangle, or holding line breaks, is wrapped to the rectangle's
    // width (whole words where it can) with its lines aligned as the text is.
    const CachedText* TextOf(const std::string& s, int size, int wrapWidth, Text::Alignment align) {
        // The separators keep the numbers apart: size 1 with width 23 and size 12 with width 3
        // would otherwise both begin with 123. Colour is left out because the shader applies it.
        const std::string key = std::to_string(size) + "\x1f" + std::to_string(wrapWidth) + "\x1f" +
                                std::to_string(static_cast<int>(align)) + "\x1f" + s;
        auto it = texts.find(key);
        if (it != texts.end()) {
            it->second.lastFrame = Time::frameCount();
            return &it->second;
        }
        TTF_Font* font = Font(size);
        if (!font || s.empty()) return nullptr;
        const SDL_Color white{255, 255, 255, 255};
        int lineWidth = 0;
        // A line break forces wrapping without measuring. Otherwise a 250 wide line in a 200 wide
        // rectangle wraps, while a wrapWidth of 0 turns the width check off.
        const bool wrap =
            s.find('\n') != std::string::npos ||
            (wrapWidth > 0 && TTF_SizeUTF8(font, s.c_str(), &lineWidth, nullptr) == 0 &&
             lineWidth > wrapWidth);
        SDL_Surface* raw = nullptr;
        if (wrap) {
            // The alignment is stored in the font, which is shared by the texts of that size, so
            // it is set before each wrapped render.
            TTF_SetFontWrappedAlign(font,
                                    align == Text::Alignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                    : align == Text::Alignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_LEFT);
            // A width of 0 makes SDL_ttf break only at the line breaks in the text.
            raw = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white,
                                                 static_cast<Uint32>(std::max(wrapWidth, 0)));
        } else {
            raw = TTF_RenderUTF8_Blended(font, s.c_str(), white);
        }
        if (!raw) return nullptr;
        // Puts the bytes in the R, G, B, A order that the upload below declares.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!rgba) return nullptr;
        CachedText c;
        c.w = rgba->w;
        c.h = rgba->h;
        c.lastFrame = Time::frameCount();
        glGenTextures(1, &c.tex);
        glBindTexture(GL_TEXTURE_2D, c.tex);
        // Surface rows can be padded, so GL is told their real length in pixels: a pitch of 128
        // bytes means 32 pixels, even if the text is 30 wide.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.w, c.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba->pixels);
        // This is global GL state; left set, it would skew later uploads such as those in
        // TextureOf.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        SDL_FreeSurface(rgba);
        // Pointers to unordered_map elements survive later insertions, so the result stays valid
        // until TrimTexts erases the entry.
        return &(texts[key] = c);
    }

    // Texts unused for a few seconds are dropped so changing numbers don't pile up.
    void TrimTexts() {
        const int now = Time::frameCount();
        for (auto it = texts.begin(); it != texts.end();) {
            // 300 frames are 5 seconds at 60 frames a second. A text drawn this frame has a
            // difference of 0 and stays.
            if (now - it->second.lastFrame > 300) {
                glDeleteTextures(1, &it->second.tex);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Quad from (x0,y0) to (x1,y1) in screen units with texture coordinates u0..u1, v0..v1.
    void Quad(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 1, float u1 = 1,
              float v1 = 0) {
        // Two triangles of x, y, u, v. By default v is 1 at the bottom and 0 at the top, because
        // image rows start at the top while screen y points up.
        const std::array<float, 24> v = {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                                         x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1};
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(v), v.data());
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
};

UiPass::UiPass() : impl_(std::make_unique<Impl>()) {
    Impl& r = *impl_;
    // If SDL_ttf can't start, Font returns null for every size and texts are skipped, while images
    // still draw.
    r.ttf = TTF_WasInit() || TTF_Init() == 0;
    if (!r.ttf) Log::Error(std::string("UI: fonts unavailable: ") + TTF_GetError());
    r.program = LinkProgram(kVertex, kFragment, r.error);
    if (!r.error.empty()) Log::Error("UI: " + r.error);
    r.proj = glGetUniformLocation(r.program, "uProj");
    r.color = glGetUniformLocation(r.program, "uColor");
    r.mode = glGetUniformLocation(r.program, "uMode");
    glGenVertexArrays(1, &r.vao);
    glGenBuffers(1, &r.vbo);
    glBindVertexArray(r.vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    // Room for exactly one quad: 6 vertices of 4 floats, which Quad overwrites for each draw.
    glBufferData(GL_ARRAY_BUFFER, 24 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    Impl& r = *impl_;
    for (auto& [k, t] : r.texts) glDeleteTextures(1, &t.tex);
    for (auto& [k, t] : r.textures) glDeleteTextures(1, &t.id);
    // Failed sizes are cached as null and have nothing to close.
    for (auto& [k, f] : r.fonts)
        if (f) TTF_CloseFont(f);
    glDeleteBuffers(1, &r.vbo);
    glDeleteVertexArrays(1, &r.vao);
    glDeleteProgram(r.program);
}

bool UiPass::Ok() const {
    return impl_->program != 0 && impl_->error.empty();
}

void UiPass::Draw(int screenWidth, int screenHeight) {
    Impl& r = *impl_;
    // Without a depth test, later graphics cover earlier ones, so the canvas and graphic order
    // alone decides what is on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.program);
    // The origin is at the bottom left with y up, matching the rectangles the UI gives.
    const glm::mat4 proj =
        glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight));
    glUniformMatrix4fv(r.proj, 1, GL_FALSE, glm::value_ptr(proj));
    glBindVertexArray(r.vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    // uTex is never set, and samplers default to unit 0, so textures have to be bound there.
    glActiveTexture(GL_TEXTURE0);

    for (Canvas* canvas : Canvas::SortingCanvasesInOrder()) {
        for (Graphic* g : canvas->GraphicsInOrder()) {
            const Rect rc = g->rectTransform().worldRect();
            glm::vec4 color = g->color;
            // Replaces the graphic's own alpha instead of multiplying with it.
            color.a = g->EffectiveAlpha();
            // Buttons and other selectables tint their target graphic.
            if (auto* sel = g->gameObject().GetComponent<Selectable>()) {
                // Disabled reads as grey and stays solid, never see-through.
                if (!sel->interactable)
                    color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(0.32f), 0.7f), color.a);
                else if (sel->isPressed())
                    color *= glm::vec4(0.75f, 0.75f, 0.75f, 1.0f);
            }
            // Skipping invisible graphics here also avoids rendering and caching their text.
            if (color.a <= 0.001f) continue;
            glUniform4fv(r.color, 1, glm::value_ptr(color));
            if (auto* img = dynamic_cast<Image*>(g)) {
                float x1 = rc.x + rc.width, u1 = 1;
                // Cuts the quad and its texture range by the same fraction, so the picture is
                // cropped from the right, not squeezed: 200 wide at 0.25 gives 50 wide with u up
                // to 0.25.
                if (img->type == Image::Type::Filled) {
                    x1 = rc.x + rc.width * img->fillAmount();
                    u1 = img->fillAmount();
                }
                if (img->sprite && !img->sprite->rgba.empty()) {
                    // TextureOf binds nothing when the upload is current, so the returned texture
                    // is bound here.
                    glBindTexture(GL_TEXTURE_2D, r.TextureOf(img->sprite));
                    glUniform1i(r.mode, 1);
                } else {
                    // Without pixels the rectangle is filled with the plain colour.
                    glUniform1i(r.mode, 0);
                }
                r.Quad(rc.x, rc.y, x1, rc.y + rc.height, 0, 1, u1, 0);
            } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
                if (raw->texture && !raw->texture->rgba.empty()) {
                    glBindTexture(GL_TEXTURE_2D, r.TextureOf(raw->texture));
                    glUniform1i(r.mode, 1);
                } else {
                    glUniform1i(r.mode, 0);
                }
                r.Quad(rc.x, rc.y, rc.x + rc.width, rc.y + rc.height);
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                // No wrap for a rectangle without a usable width (zero, unset or not finite).
                const int wrapWidth =
                    rc.width >= 1.0f && rc.width < 1e6f ? static_cast<int>(rc.width) : 0;
                // A scaled group draws its texts at the scaled size too.
                const float local = text->rectTransform().rect().height;
                // A text 40 high in its own units but 20 high on screen gets scale 0.5, so font
                // size 30 becomes 15. A zero height on either side falls back to 1.
                const float scale = local > 0 && rc.height > 0 ? rc.height / local : 1.0f;
                const int fontSize =
                    std::max(1, static_cast<int>(std::lround(text->fontSize * scale)));
                const CachedText* t = r.TextOf(text->text, fontSize, wrapWidth, text->alignment);
                // Null means an empty text, no font or a failed render.
                if (!t) continue;
                float x = rc.x;
                // A text wider than its rectangle sticks out equally on both sides: 120 in 100
                // starts 10 to the left.
                if (text->alignment == Text::Alignment::Center)
                    x = rc.x + (rc.width - t->w) * 0.5f;
                else if (text->alignment == Text::Alignment::Right)
                    x = rc.x + rc.width - t->w;
                // Texts are centred vertically whatever their alignment.
                const float y = rc.y + (rc.height - t->h) * 0.5f;
                glBindTexture(GL_TEXTURE_2D, t->tex);
                glUniform1i(r.mode, 2);
                r.Quad(x, y, x + t->w, y + t->h);
            }
        }
    }
    glBindVertexArray(0);
    // Runs last because the loop above uses pointers into the text cache.
    r.TrimTexts();
}

}  // namespace engine::render
