/*
 * Parses the mesh2 objects of POV-Ray include text into PovMesh triangles. WithoutComments blanks
 * comments without moving any offset. ReadMeshDeclarations then records every "#macro NAME(...)
 * mesh2" as its parameter names and body offset, and reads each "#declare NAME =" either as an
 * inline mesh2 or as a call of such a macro. A call binds its argument words to the parameter
 * names, and those words only replace texture identifiers. A Cursor walks the text for
 * VectorBlock, FaceBlock and TextureList, and ReadMesh2 checks the result before keeping it.
 * DeclarationBody hands braced declaration bodies to other readers.
 */
#include "gltfexport/pov_mesh_reader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace arbolith::gltf {

namespace {

// The cast to unsigned char keeps std::isalnum defined for bytes above 127.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A cursor over include text: skips blanks, reads words, numbers and braced blocks. Every read
// moves forward or fails, so no input can make it loop.
class Cursor {
  public:
    Cursor(const std::string& text, std::size_t at) : text_(text), at_(at) {}
    std::size_t At() const { return at_; }
    void SkipBlanks() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // Blanks are skipped even when c does not match, so a failed Take still moves the cursor past
    // whitespace.
    bool Take(char c) {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Peek(char c) {
        SkipBlanks();
        return at_ < text_.size() && text_[at_] == c;
    }
    // Returns "" without moving when the next character is not a name character; callers treat ""
    // as a failure so that no loop stalls on it.
    std::string Word() {
        SkipBlanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && IsNameChar(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }
    // A leading '+' is skipped by hand because std::from_chars takes '-' but not '+'. The '+'
    // stays consumed when no number follows. Non-finite results such as "inf" or "nan" are
    // refused.
    std::optional<double> Number() {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == '+') ++at_;
        double value = 0;
        const char* begin = text_.data() + at_;
        const auto result = std::from_chars(begin, text_.data() + text_.size(), value);
        if (result.ec != std::errc() || result.ptr == begin || !std::isfinite(value))
            return std::nullopt;
        at_ += static_cast<std::size_t>(result.ptr - begin);
        return value;
    }
    // Reads "<a, b, ...>" with exactly count numbers; on failure, out may already hold the values
    // read so far.
    bool Vector(double* out, int count) {
        if (!Take('<')) return false;
        for (int i = 0; i < count; ++i) {
            if (i > 0 && !Take(',')) return false;
            const auto value = Number();
            if (!value) return false;
            out[i] = *value;
        }
        return Take('>');
    }
    // After an opening brace: the position of its closing brace, or npos.
    std::size_t BlockEnd() const {
        int depth = 1;
        for (std::size_t i = at_; i < text_.size(); ++i) {
            if (text_[i] == '{') ++depth;
            if (text_[i] == '}' && --depth == 0) return i;
        }
        return std::string::npos;
    }
    void MoveTo(std::size_t at) { at_ = at; }

  private:
    const std::string& text_;
    std::size_t at_;
};

// Reads "{ count, <...>, ... }" with N numbers per vector, one trailing comma allowed. A count
// such as 2.7 truncates to 2, and the 1e8 cap bounds the reservation.
template <int N, typename T> bool VectorBlock(Cursor& in, std::vector<T>& out) {
    if (!in.Take('{')) return false;
    const auto count = in.Number();
    if (!count || *count < 0 || *count > 1e8) return false;
    const auto n = static_cast<std::size_t>(*count);
    out.reserve(n * N);
    for (std::size_t i = 0; i < n; ++i) {
        double v[N];
        if (!in.Take(',') || !in.Vector(v, N)) return false;
        for (double c : v) out.push_back(static_cast<T>(c));
    }
    in.Take(',');
    return in.Take('}');
}

// Each face is "<a, b, c>", optionally followed by up to three texture numbers, of which only the
// first is kept. Corners above 4e9 are refused so the cast to uint32_t stays in range.
bool FaceBlock(Cursor& in, PovMesh& mesh) {
    if (!in.Take('{')) return false;
    const auto count = in.Number();
    if (!count || *count < 0 || *count > 1e8) return false;
    const auto n = static_cast<std::size_t>(*count);
    mesh.indices.reserve(n * 3);
    mesh.faceTexture.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        double v[3];
        if (!in.Take(',') || !in.Vector(v, 3)) return false;
        for (double c : v) {
            if (c < 0 || c > 4e9) return false;
            mesh.indices.push_back(static_cast<std::uint32_t>(c));
        }
        std::uint32_t texture = 0;
        // Optional texture indices: one per face or one per corner (the first one counts).
        for (int k = 0; k < 3; ++k) {
            // When the comma belongs to the next face or the closing brace, the cursor goes back
            // before it. In "<0,1,2>, 3, <1,2,3>" face 0 gets texture 3 and the ", <" is left for
            // the outer loop.
            const std::size_t mark = in.At();
            if (!in.Take(',')) break;
            if (in.Peek('<') || in.Peek('}')) {
                in.MoveTo(mark);
                break;
            }
            const auto t = in.Number();
            if (!t || *t < 0 || *t > 1e6) return false;
            if (k == 0) texture = static_cast<std::uint32_t>(*t);
        }
        mesh.faceTexture.push_back(texture);
    }
    in.Take(',');
    return in.Take('}');
}

// The texture identifiers of a texture_list body; with "#if ... #else ... #end" (the red twin
// switch of imported models) the #else arm is the object's own look.
std::vector<std::string> TextureList(const std::string& body,
                                     const std::map<std::string, std::string>& arguments) {
    // Only the text after the first "#else" is searched, up to the next "#end" or to the end; 5 is
    // the length of "#else".
    std::string arm = body;
    const std::size_t otherwise = body.find("#else");
    if (otherwise != std::string::npos) {
        const std::size_t end = body.find("#end", otherwise);
        arm = body.substr(otherwise + 5,
                          end == std::string::npos ? std::string::npos : end - otherwise - 5);
    }
    std::vector<std::string> names;
    // The word test skips names that merely contain "texture", such as texture_list or my_texture.
    std::size_t at = arm.find("texture");
    while (at != std::string::npos) {
        std::size_t next = at + 7;
        const bool word =
            (at == 0 || !IsNameChar(arm[at - 1])) && (next >= arm.size() || !IsNameChar(arm[next]));
        Cursor in(arm, next);
        // A block holding one identifier and nothing else gives that identifier, mapped through
        // the macro arguments. Any other block gives "". The search then resumes after the block,
        // so textures nested in an inline body are not counted again.
        if (word && in.Take('{')) {
            const std::size_t end = in.BlockEnd();
            std::string name = in.Word();
            if (!in.Take('}') || name.empty()) name.clear(); // written out in place
            const auto argument = arguments.find(name);
            names.push_back(argument == arguments.end() ? name : argument->second);
            if (end != std::string::npos) next = end + 1;
        }
        at = arm.find("texture", next);
    }
    return names;
}

// Reads "mesh2 { ... }" at the cursor (just after the word mesh2).
std::optional<PovMesh> ReadMesh2(Cursor& in, const std::string& text,
                                 const std::map<std::string, std::string>& arguments) {
    // The loop ends only on the closing brace. An empty word, including end of text, fails, so
    // each pass consumes input.
    PovMesh mesh;
    if (!in.Take('{')) return std::nullopt;
    while (!in.Take('}')) {
        const std::string word = in.Word();
        bool ok = false;
        if (word == "vertex_vectors") {
            ok = VectorBlock<3>(in, mesh.positions);
        } else if (word == "normal_vectors") {
            ok = VectorBlock<3>(in, mesh.normals);
        } else if (word == "uv_vectors") {
            ok = VectorBlock<2>(in, mesh.uvs);
        } else if (word == "face_indices") {
            ok = FaceBlock(in, mesh);
        } else if (word == "texture_list") {
            if (in.Take('{')) {
                const std::size_t end = in.BlockEnd();
                if (end != std::string::npos) {
                    // The slice is taken from text, which must be the same string the cursor
                    // walks, since in.At() and end are offsets into it.
                    mesh.textures = TextureList(text.substr(in.At(), end - in.At()), arguments);
                    in.MoveTo(end + 1);
                    ok = true;
                }
            }
        } else if (word == "normal_indices" || word == "uv_indices" || word.empty()) {
            ok = false;            // separate corner indices are not read; the mesh is left out
        } else if (in.Take('{')) { // inside_vector blocks, textures, transforms ...
            const std::size_t end = in.BlockEnd();
            ok = end != std::string::npos;
            if (ok) in.MoveTo(end + 1);
        } else {
            // A bare keyword or value (hierarchy off, a vector): the word was consumed.
            double skip[3];
            // The keyword's value, if it is one vector or one number, is dropped. Otherwise
            // nothing more is consumed.
            if (!in.Vector(skip, 3)) in.Number();
            ok = true;
        }
        if (!ok) return std::nullopt;
    }
    // A kept mesh has at least one vertex and one face, and every index is below the vertex count.
    const std::size_t vertices = mesh.positions.size() / 3;
    if (vertices == 0 || mesh.indices.empty()) return std::nullopt;
    for (std::uint32_t index : mesh.indices)
        if (index >= vertices) return std::nullopt;
    // Normals are kept only with exactly one per vertex, and uvs likewise.
    if (mesh.normals.size() != mesh.positions.size()) mesh.normals.clear();
    if (mesh.uvs.size() / 2 != vertices) mesh.uvs.clear();
    // Without a texture list, every face texture becomes 0. With 4 textures, a face naming texture
    // 5 also falls back to 0.
    const std::size_t textures = mesh.textures.empty() ? 1 : mesh.textures.size();
    for (std::uint32_t& t : mesh.faceTexture)
        if (t >= textures) t = 0;
    return mesh;
}

struct Macro {
    std::vector<std::string> parameters;
    // The offset refers to the comment-free text, which ReadMeshDeclarations passes again to
    // ReadMesh2.
    std::size_t body = 0; // just after the word mesh2
};

// "(A, B, C)" at the cursor as words.
std::optional<std::vector<std::string>> WordList(Cursor& in) {
    std::vector<std::string> words;
    if (!in.Take('(')) return std::nullopt;
    if (in.Take(')')) return words;
    do {
        words.push_back(in.Word());
        if (words.back().empty()) return std::nullopt;
    } while (in.Take(','));
    if (!in.Take(')')) return std::nullopt;
    return words;
}

// Positions of a directive ("#declare", "#macro") as a whole word.
template <typename Each>
void ForEachDirective(const std::string& text, const char* directive, Each each) {
    const std::string key = directive;
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + key.size())) {
        // A match followed by a name character, as in "#declareX", is skipped. The callback gets
        // the offset just past the directive.
        if (at + key.size() < text.size() && IsNameChar(text[at + key.size()])) continue;
        each(at + key.size());
    }
}

} // namespace

std::string WithoutComments(const std::string& text) {
    std::string out = text;
    bool quoted = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"') quoted = !quoted;
        if (out[i] == '\n') quoted = false;
        if (quoted || out[i] != '/' || i + 1 >= out.size()) continue;
        if (out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out[i + 1] == '*') {
            const std::size_t end = out.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n') out[i] = ' ';
            --i;
        }
    }
    return out;
}

std::map<std::string, PovMesh> ReadMeshDeclarations(const std::string& source) {
    const std::string text = WithoutComments(source);
    std::map<std::string, Macro> macros;
    // All macros are gathered before any declaration is read, so a declaration may call a macro
    // defined after it. A later macro of the same name replaces an earlier one.
    ForEachDirective(text, "#macro", [&](std::size_t at) {
        Cursor in(text, at);
        const std::string name = in.Word();
        const auto parameters = WordList(in);
        if (name.empty() || !parameters || in.Word() != "mesh2") return;
        macros[name] = Macro{*parameters, in.At()};
    });
    std::map<std::string, PovMesh> meshes;
    ForEachDirective(text, "#declare", [&](std::size_t at) {
        Cursor in(text, at);
        const std::string name = in.Word();
        if (name.empty() || !in.Take('=')) return;
        const std::string value = in.Word();
        std::optional<PovMesh> mesh;
        if (value == "mesh2") {
            mesh = ReadMesh2(in, text, {});
        } else if (const auto macro = macros.find(value); macro != macros.end()) {
            const auto arguments = WordList(in);
            // The call must pass exactly as many arguments as the macro has parameters.
            if (!arguments || arguments->size() != macro->second.parameters.size()) return;
            std::map<std::string, std::string> bound;
            for (std::size_t i = 0; i < arguments->size(); ++i)
                bound[macro->second.parameters[i]] = (*arguments)[i];
            Cursor body(text, macro->second.body);
            mesh = ReadMesh2(body, text, bound);
        }
        // A later readable declaration replaces an earlier one of the same name, while an
        // unreadable one leaves the earlier mesh in place.
        if (mesh) meshes[name] = std::move(*mesh);
    });
    return meshes;
}

std::string DeclarationBody(const std::string& text, const std::string& name) {
    // "#declare" is searched through the whole text before "#local". The first match with a
    // non-empty braced body wins, and an empty body counts as not found.
    for (const char* directive : {"#declare", "#local"}) {
        std::string body;
        ForEachDirective(text, directive, [&](std::size_t at) {
            if (!body.empty()) return;
            Cursor in(text, at);
            if (in.Word() != name || !in.Take('=')) return;
            in.Word(); // texture, material, pigment ...
            if (!in.Take('{')) return;
            const std::size_t end = in.BlockEnd();
            if (end != std::string::npos) body = text.substr(in.At(), end - in.At());
        });
        if (!body.empty()) return body;
    }
    return {};
}

} // namespace arbolith::gltf
