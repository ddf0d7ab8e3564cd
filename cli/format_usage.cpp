#include "cli/format_usage.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "export/export_formats.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"

std::string FormatList(bool extensions, const char* conjunction) {
    std::vector<std::string> items;
    for (const ExportFormatInfo& info : ExportFormats()) {
        if (extensions && !info.byExtension) continue;
        const std::string item = extensions ? info.extension : info.name;
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) list += i + 1 == items.size() ? std::string(" ") + conjunction + " " : ", ";
        list += items[i];
    }
    return list;
}

namespace {

// What --format takes: the formats in the table's order, ", " between them
// but the language's " ou " after a bare name, which shares the next one's
// words, and before the last; then the extensions that name a format, that of several
// formats with the name of the one it names.
std::string FormatUsage() {
    const std::span<const ExportFormatInfo> formats = ExportFormats();
    const std::string either = std::string(" ") + C_("the last of a list", "ou") + " ";
    std::string names;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0) {
            const bool shared = std::string_view(formats[i - 1].usage) == formats[i - 1].name;
            names += shared || i + 1 == formats.size() ? either : ", ";
        }
        names += _(formats[i].usage);
    }
    std::vector<std::string> extensions;
    for (const ExportFormatInfo& info : formats) {
        if (!info.byExtension) continue;
        std::string item = info.extension;
        if (std::count_if(formats.begin(), formats.end(), [&](const ExportFormatInfo& other) {
                return std::string_view(other.extension) == info.extension;
            }) > 1) {
            const std::string_view title = _(info.helpLine);
            item += " (" + std::string(title.substr(0, title.find(" ("))) + ")";
        }
        extensions.push_back(item);
    }
    std::string named;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        if (i > 0) named += i + 1 == extensions.size() ? either : ", ";
        named += extensions[i];
    }
    // TRANSLATORS: --format's help: {0} is the list of the formats, {1} that
    // of the extensions that name one.
    return Filled(_("{0} ; sans cette option, le format vient de l'extension de SORTIE : {1}"),
                  {names, named});
}

// text's words in lines of at most 74 characters, the first after the
// option's name, the others under it.
std::string OptionLines(const std::string& option, const std::string& text) {
    const std::string indent(21, ' ');
    const auto width = [](const std::string& line) {
        // Characters, not bytes: a UTF-8 character's bytes after its first
        // are 10xxxxxx.
        return std::count_if(line.begin(), line.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    std::string lines;
    std::string line = "  " + option + std::string(indent.size() - 2 - option.size(), ' ');
    bool empty = true;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!empty && width(line) + 1 + width(word) > 74) {
            lines += line + "\n";
            line = indent;
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
        start = end + 1;
    }
    return lines + line + "\n";
}

}  // namespace

std::string FormatUsageLines(const std::string& names) { return OptionLines(names, FormatUsage()); }
