#include "shell/credits.h"

namespace shell {
namespace {

constexpr const char* CREDITS_HEAD = "glimmox issue #1 - code by zerk - block art by mosaik and tilde/gmx - ";
constexpr const char* CREDITS_WRITERS = "articles: nyx, dr.lurk and fennel, who typed it by moonlight - ";
constexpr const char* CREDITS_REVIEWERS = "reviews: oxo and sable, who watched every single demo twice! - ";
constexpr const char* CREDITS_MUSICIAN = "tune by kwazi ";

}  // namespace

std::string BuildCreditsText() {
    std::string text = CREDITS_HEAD;
    for (const char* piece : {CREDITS_WRITERS, CREDITS_REVIEWERS, CREDITS_MUSICIAN}) text += piece;
    return text;
}

}  // namespace shell
