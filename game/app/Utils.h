// app: the free functions the whole game shares: the scrambled-file reader, the repeating-key
// XOR, string splitting and replacing, the wall clock, and pausing whole node trees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

// buffer[i] ^= key[i % keyLength] for every i below length. Scrambling and unscrambling are the
// same call. Does nothing when either pointer is null or keyLength is 0.
void XorCrypt(const uint8_t* key, size_t keyLength, uint8_t* buffer, size_t length);

// The text of a file found through the engine's file reader, unscrambled with the configuration
// key when it starts with the scramble marker, cut at its first 0 byte. "" for a missing file.
std::string GetEncFileData(const std::string& path);
// The ten bytes a scrambled file starts with.
extern const char* const kEncFileMarker;
constexpr size_t kEncFileMarkerLength = 10;

// Cuts text at every delimiter like repeated reads of a line-reader: "a,,b" gives a, "", b;
// "a,b," gives a, b; ",a" gives "", a. An empty text, or one that starts with a carriage return
// or a line feed, gives no token.
std::vector<std::string> Func_Split(const std::string& text, char delimiter);
// Func_Split, each token read like atoi (no digits: 0).
std::vector<int> Func_Split_Int(const std::string& text, char delimiter);
// Func_Split, each token read like strtod and narrowed to float (no number: 0).
std::vector<float> Fun_Split_Float(const std::string& text, char delimiter);

// Replaces the first occurrence of `from` in `text`; nothing when there is none (or `from` is
// empty).
void ReplaceString(std::string& text, const std::string& from, const std::string& to);

// Wall-clock seconds since 1970-01-01 00:00 UTC with the fraction; seconds despite the name.
double GetCurrentTimeMS();
// Whole wall-clock seconds since 1970-01-01 00:00 UTC.
int GetCurrentTimeS();
// minutes = ms / 60000 and seconds = (ms / 1000) % 60, by integer division.
void ConvertMSToMinSec(int milliseconds, int& minutes, int& seconds);

// Pauses root and its whole subtree, skipping `except` together with its subtree. Nothing when
// root is null or is `except`.
void PauseNode(engine::Node* root, const engine::Node* except);
// The same, skipping every node of the list (by identity) with its subtree.
void PauseNode(engine::Node* root, const std::vector<engine::Node*>& except);
// Resumes the whole subtree, children before their parent, root last; null does nothing.
void ResumeNode(engine::Node* root);
