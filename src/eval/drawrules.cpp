// Dead-draw material without pawns, judged by piece counts alone.
#include "eval/eval.h"

// Sets drawflag only and never clears it, so eval resets the flag before calling.
void cEval::balance(const cBoard& board, const cMaterial& material) {
    if (material.pcenum[pwP] + material.pcenum[pbP] == 0 && is_draw(board, material)) drawflag = true;
}

bool cEval::is_draw(const cBoard&, const cMaterial& material) const {
    const auto count = [&](unsigned piece) { return static_cast<int>(material.pcenum[piece]); };
    const int wN = count(pwN), bN = count(pbN), wB = count(pwB), bB = count(pbB);
    const int wR = count(pwR), bR = count(pbR);
    const int wMinor = wN + wB, bMinor = bN + bB;

    if (count(pwQ) + count(pbQ) > 0) return false;
    // One rook each is drawn while neither side has more than one minor, for example R+N against
    // R+B.
    if (wR == 1 && bR == 1) return wMinor <= 1 && bMinor <= 1;
    // A lone rook against one or two minors is drawn; a rook backed by any minor is not.
    if (wR == 1 && bR == 0) return wMinor == 0 && (bMinor == 1 || bMinor == 2);
    if (bR == 1 && wR == 0) return bMinor == 0 && (wMinor == 1 || wMinor == 2);
    if (wR + bR > 0) return false;
    if (wB + bB == 0) return wN <= 2 && bN <= 2;
    // With bishops only, the position is drawn when the counts differ by at most one: 2 against 1
    // holds, but 2 against 0 does not.
    if (wN + bN == 0) return wB - bB <= 1 && bB - wB <= 1;
    const auto holds = [](int knights, int bishops) {
        return (bishops == 0 && knights <= 2) || (knights == 0 && bishops == 1);
    };
    return holds(wN, wB) && holds(bN, bB);
}
