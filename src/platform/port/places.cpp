// places.cpp — the bindable places: the board's table, a few keys of the port's, and labels.
#include "platform/port/places.h"

#include <cstdio>
#include <cstring>

#include "platform/port/key_table.h"

namespace {

struct Extra {
    uint8_t usage;
    const char* code;
};

// Keys the PC keyboard of the game has no scan code for, which the port can still read.
const Extra extras[] = {{0x48, "Pause"},
                        {0x46, "PrintScreen"},
                        {0xE3, "MetaLeft"},
                        {0xE7, "MetaRight"},
                        {0x65, "ContextMenu"}};

// Labels shorter than their codes, for the places whose code says too much.
const Extra labels[] = {
    {0xE1, "LSHIFT"}, {0xE5, "RSHIFT"},  {0xE0, "LCTRL"}, {0xE4, "RCTRL"},   {0xE2, "LALT"},
    {0xE6, "RALT"},   {0x2C, "SPACE"},   {0x28, "ENTER"}, {0x29, "ESC"},     {0x52, "UP"},
    {0x51, "DOWN"},   {0x50, "LEFT"},    {0x4F, "RIGHT"}, {0x46, "PRTSCR"},  {0x2A, "BKSP"},
    {0x39, "CAPS"},   {0x58, "PAD ENT"}, {0xE3, "LMETA"}, {0xE7, "RMETA"},   {0x65, "MENU"},
    {0x4B, "PGUP"},   {0x4E, "PGDN"},    {0x2D, "-"},     {0x2E, "="},       {0x2F, "["},
    {0x30, "]"},      {0x31, "\\"},      {0x33, ";"},     {0x34, "'"},       {0x35, "`"},
    {0x36, ","},      {0x37, "."},       {0x38, "/"},     {0x64, "INTL \\"}, {0x47, "SCRLK"},
    {0x53, "NUMLK"},  {0x49, "INS"},     {0x4C, "DEL"},   {0x4A, "HOME"},    {0x4D, "END"},
};

} // namespace

namespace port {

uint8_t usageOfCode(const char* code) {
    if (!code)
        return 0;
    if (const BoardKey* k = keyByCode(code))
        return uint8_t(k->usage);
    for (const Extra& e : extras) {
        if (std::strcmp(e.code, code) == 0)
            return e.usage;
    }
    return 0;
}

const char* codeOfUsage(uint8_t usage) {
    if (usage == 0)
        return nullptr;
    if (const BoardKey* k = keyByUsage(usage))
        return k->code;
    for (const Extra& e : extras) {
        if (e.usage == usage)
            return e.code;
    }
    return nullptr;
}

void placeLabel(uint8_t usage, char* out, size_t size) {
    for (const Extra& l : labels) {
        if (l.usage == usage) {
            std::snprintf(out, size, "%s", l.code);
            return;
        }
    }
    const char* code = codeOfUsage(usage);
    if (!code) {
        std::snprintf(out, size, usage ? "KEY %d" : "-", usage);
        return;
    }
    // "KeyJ" -> "J", "Digit1" -> "1", "Numpad7" -> "PAD 7", the rest as they are.
    if (std::strncmp(code, "Key", 3) == 0) {
        std::snprintf(out, size, "%s", code + 3);
    } else if (std::strncmp(code, "Digit", 5) == 0) {
        std::snprintf(out, size, "%s", code + 5);
    } else if (std::strncmp(code, "Numpad", 6) == 0) {
        std::snprintf(out, size, "PAD %s", code + 6);
    } else {
        std::snprintf(out, size, "%s", code);
    }
}

} // namespace port
