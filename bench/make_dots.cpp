// Writes a deterministic dots file of N dots in K clusters to standard
// output: random walks in three decimals, three dots in four in the plain
// form and one in the comma form with variables, comments, trailing notes
// and assignments mixed in. The same N and K give the same bytes on every
// machine (own generator, integer arithmetic only).
//   make_dots N K > file.vrn
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::uint64_t state = 0x2545F4914F6CDD1Dull;

std::uint64_t next_random() {  // splitmix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A step of -0.500 to 0.500 in thousandths.
std::int64_t step() { return static_cast<std::int64_t>(next_random() % 1001) - 500; }

char buffer[1 << 16];
std::size_t used = 0;

void flush() {
    if (std::fwrite(buffer, 1, used, stdout) != used) {
        std::perror("make_dots");
        std::exit(1);
    }
    used = 0;
}

void put(const char* text) {
    const std::size_t n = std::strlen(text);
    if (used + n > sizeof buffer) flush();
    std::memcpy(buffer + used, text, n);
    used += n;
}

// Thousandths as a decimal number with trailing zeros cut: 1500 -> 1.5.
void put_milli(std::int64_t milli) {
    char text[32];
    char* p = text;
    if (milli < 0) {
        *p++ = '-';
        milli = -milli;
    }
    p += std::snprintf(p, 24, "%lld", static_cast<long long>(milli / 1000));
    int frac = static_cast<int>(milli % 1000);
    if (frac != 0) {
        int digits = 3;
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        p += std::snprintf(p, 8, ".%0*d", digits, frac);
    }
    *p = '\0';
    put(text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_dots DOTS CLUSTERS > file\n");
        return 2;
    }
    const long long dots = std::atoll(argv[1]);
    const long long clusters = std::atoll(argv[2]);
    if (clusters < 1 || dots < 2 * clusters) {
        std::fprintf(stderr, "make_dots: need at least two dots in each of at least one cluster\n");
        return 2;
    }
    char line[96];
    std::snprintf(line, sizeof line, "; %lld dots in %lld clusters\n", dots, clusters);
    put(line);
    put("R = 0.25\nS = R * 2\n; A and B shift the comma-form dots\nA = 1.5\nB = -(A / 3)\n");

    std::int64_t x = 0, y = 0, z = 0;
    long long written = 0;
    // The dot before, where it really lies (comma-form dots stand A higher).
    std::int64_t last_x = 0, last_y = 0, last_z = 0, last_r = 0;
    bool have_last = false;
    // A sphere just inside its neighbour, touching it: the tangent cone
    // between them has no length, and the scene text could not hold it.
    const auto touches_inside = [&](std::int64_t px, std::int64_t py, std::int64_t pz, std::int64_t r) {
        if (!have_last) return false;
        const std::int64_t dx = px - last_x, dy = py - last_y, dz = pz - last_z, dr = r - last_r;
        return dx * dx + dy * dy + dz * dz == dr * dr;
    };
    for (long long c = 0; c < clusters; ++c) {
        if (c > 0) put("\n");
        if (c % 10 == 0) {
            std::snprintf(line, sizeof line, "; cluster %lld\n", c);
            put(line);
        }
        const long long in_cluster = dots / clusters + (c < dots % clusters ? 1 : 0);
        // Each cluster starts somewhere new, away from the last dot.
        x += 20000 + step();
        y = step() * 10;
        z = step() * 10;
        for (long long i = 0; i < in_cluster; ++i, ++written) {
            if (i > 0) {
                std::int64_t dx = step(), dy = step(), dz = step();
                if (dx == 0 && dy == 0 && dz == 0) dx = 1;  // no two dots alike in a row
                x += dx;
                y += dy;
                z += dz;
            }
            const std::uint64_t pick = next_random();
            if (pick % 97 == 0) put("; a note between dots\n");
            if (pick % 1009 == 0) put("R = 0.2 + 0.05\n");
            std::int64_t radius = 100 + static_cast<std::int64_t>(pick % 400);
            const std::int64_t comma_radius = pick % 2 == 0 ? 250 : 200;  // R, or S * 0.5 + B / 10
            if (written % 4 == 3 && !touches_inside(x, y, z + 1500, comma_radius)) {
                put_milli(x);
                put(", ");
                put_milli(y);
                put(", A + ");
                put_milli(z);
                put(pick % 2 == 0 ? ", R\n" : ", S * 0.5 + B / 10\n");
                last_x = x, last_y = y, last_z = z + 1500, last_r = comma_radius;
            } else {
                while (touches_inside(x, y, z, radius)) ++radius;
                put_milli(x);
                put(" ");
                put_milli(y);
                put(" ");
                put_milli(z);
                put(" ");
                put_milli(radius);
                put(pick % 13 == 0 ? " ; a trailing note\n" : "\n");
                last_x = x, last_y = y, last_z = z, last_r = radius;
            }
            have_last = true;
        }
    }
    flush();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
