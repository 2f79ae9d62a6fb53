// lomaris-settings: prints a settings file as text and builds one from text, for preparing
// installations. Exit status 0 on success, 1 for a bad file or text, 2 for a bad command line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "settings/blowfish_cipher.h"
#include "settings/settings_file.h"
#include "tools/settings_text.h"

namespace {

constexpr int kBadInput = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kUsage =
    "usage: lomaris-settings [--key HEX8] print CALC_CFG\n"
    "       lomaris-settings [--key HEX8] build TEXT CALC_CFG\n"
    "       lomaris-settings [--key HEX8] plain CALC_CFG IMAGE\n"
    "\n"
    "  print   writes the settings held in CALC_CFG as text to standard output\n"
    "  build   writes CALC_CFG from the text in TEXT ('-': standard input)\n"
    "  plain   writes the deciphered bytes of CALC_CFG to IMAGE, to inspect a damaged file\n"
    "  --key   the settings key as 8 hex digits; by default the key this program was built with\n";

int Fail(const std::string& message, int status = kBadInput) {
    std::cerr << "lomaris-settings: " << message << "\n";
    return status;
}

std::optional<SettingsKey> ParseKey(std::string_view hex) {
    if (hex.size() != 8) return std::nullopt;
    SettingsKey key{};
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const char c = hex[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        key[i / 2] = static_cast<std::uint8_t>(key[i / 2] << 4 | digit);
    }
    return key;
}

std::string FileErrorMessage(const std::string& file, const SettingsFileError& error) {
    std::string message = "'" + file + "': " + error.what();
    if (error.Text() == SettingsFileError::Unsupported().Text()) {
        message += " (not a settings file, or one written under another key)";
    } else if (error.Text() == SettingsFileError::EndOfData().Text()) {
        message += " (the file is cut short or damaged)";
    }
    return message;
}

int Print(const std::string& file, const SettingsKey& key) {
    SettingsData data;
    try {
        if (!ReadSettingsFile(file, data, key)) return Fail("cannot open '" + file + "'");
    } catch (const SettingsFileError& error) {
        return Fail(FileErrorMessage(file, error));
    }
    std::cout << SettingsToText(data);
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write the text");
}

int Build(const std::string& textFile, const std::string& file, const SettingsKey& key) {
    std::string text;
    if (textFile == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(textFile, std::ios::binary);
        if (!in) return Fail("cannot open '" + textFile + "'");
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }

    SettingsData data;
    try {
        data = SettingsFromText(text);
    } catch (const SettingsTextError& error) {
        return Fail("'" + textFile + "', " + error.what());
    }
    try {
        if (!WriteSettingsFile(file, data, key)) return Fail("cannot create '" + file + "'");
    } catch (const SettingsFileError& error) {
        return Fail(FileErrorMessage(file, error));
    }
    return 0;
}

int Plain(const std::string& file, const std::string& imageFile, const SettingsKey& key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot open '" + file + "'");
    std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    BlowfishCipher cipher;
    cipher.Initialize();
    BlowfishCipher::SetKey(key.data(), static_cast<std::uint32_t>(key.size()));
    cipher.Decipher(image.data(), static_cast<std::uint32_t>(image.size()));

    std::ofstream out(imageFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) return Fail("cannot write '" + imageFile + "'");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SettingsKey key = kSettingsKey;
    if (args.size() >= 2 && args[0] == "--key") {
        const auto parsed = ParseKey(args[1]);
        if (!parsed) return Fail("the key must be 8 hex digits, got '" + args[1] + "'", kBadUsage);
        key = *parsed;
        args.erase(args.begin(), args.begin() + 2);
    }

    if (args.size() == 2 && args[0] == "print") return Print(args[1], key);
    if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2], key);
    if (args.size() == 3 && args[0] == "plain") return Plain(args[1], args[2], key);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    std::cerr << kUsage;
    return kBadUsage;
}
