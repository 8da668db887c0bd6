/*
 * Maps a count to the number of a plural form, from ICU's rules for a language or from an
 * expression parsed out of a Plural-Forms header. The constructor samples ICU to learn which
 * categories a language uses, and fromHeader() replaces both the rules and the categories of an
 * existing object. formFor() uses the expression when there is one and ICU otherwise, and its
 * result stays below formCount(), which callers rely on to index an entry's forms.
 */
#include "engine/locale/PluralRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#ifndef __EMSCRIPTEN__
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>
#endif

namespace eng::locale {

namespace {

// This order decides the form numbers: the constructor copies the categories in use in this
// sequence, and a category's place there is its msgstr index.
constexpr std::array<const char*, 6> kOrder = {"zero", "one", "two", "few", "many", "other"};
// Whole counts up to this settle which categories an entry must spell out.
constexpr int kSampled = 1000;

#ifdef __EMSCRIPTEN__
// The browser build has no ICU: every language takes the one form "other".
struct NoRules {};
std::unique_ptr<NoRules> rulesFor(const std::string&) { return nullptr; }
// With this single answer the constructor ends up with one category, until fromHeader() replaces
// it.
std::string select(const NoRules*, long long) { return "other"; }
#else
// Gives null when ICU reports a failure, and select() then answers "other" for every count.
std::unique_ptr<icu::PluralRules> rulesFor(const std::string& language) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::PluralRules> rules(
      icu::PluralRules::forLocale(icu::Locale::createCanonical(language.c_str()), status));
  if (U_FAILURE(status)) rules.reset();
  return rules;
}

std::string select(const icu::PluralRules* rules, long long count) {
  if (!rules) return "other";
  std::string out;
  rules->select(static_cast<double>(count)).toUTF8String(out);
  return out;
}
#endif

// A Plural-Forms expression: C's integer operators on the count n, as gettext evaluates them
// (unsigned arithmetic; a division by zero gives 0 here instead of a crash).
struct Expression {
  enum class Op { Count, Number, Not, Mul, Div, Mod, Add, Sub, Less, Greater, LessEq, GreaterEq, Eq, NotEq, And, Or, If };
  struct Node {
    Op op;
    unsigned long long value = 0;
    // Indexes stay valid when nodes grows, where pointers would not. Operands are added before the
    // node that uses them, so they have lower indexes and eval() cannot run in a circle.
    int a = -1, b = -1, c = -1;  // operands, indexes into nodes
  };
  std::vector<Node> nodes;
  int root = -1;

  // Needs a tree from a successful parse. For n = 21, "n%10==1 && n%100!=11" works out as 1==1 and
  // 21!=11, which gives 1.
  unsigned long long eval(int i, unsigned long long n) const {
    const Node& e = nodes[static_cast<std::size_t>(i)];
    // Operands are evaluated only when called for, so && and || stop early as in C and ?: follows
    // just the branch taken.
    auto x = [&] { return eval(e.a, n); };
    auto y = [&] { return eval(e.b, n); };
    switch (e.op) {
      case Op::Count: return n;
      case Op::Number: return e.value;
      case Op::Not: return !x();
      case Op::Mul: return x() * y();
      // The divisor is worked out first, so zero is caught before dividing.
      case Op::Div: { const auto d = y(); return d ? x() / d : 0; }
      case Op::Mod: { const auto d = y(); return d ? x() % d : 0; }
      case Op::Add: return x() + y();
      case Op::Sub: return x() - y();
      case Op::Less: return x() < y();
      case Op::Greater: return x() > y();
      case Op::LessEq: return x() <= y();
      case Op::GreaterEq: return x() >= y();
      case Op::Eq: return x() == y();
      case Op::NotEq: return x() != y();
      case Op::And: return x() && y();
      case Op::Or: return x() || y();
      case Op::If: return x() ? y() : eval(e.c, n);
    }
    return 0;
  }
};

// Recursive descent over C's precedence levels, from ?: down to !, n, numbers and brackets.
class ExpressionParser {
 public:
  // Keeps a view of the text, which must outlive the parser. One parser serves one parse, since
  // the position and the error are not reset.
  explicit ExpressionParser(std::string_view text) : s_(text) {}

  bool parse(Expression& out, std::string& why) {
    out_ = &out;
    out.root = conditional(0);
    skip();
    // Text left over after a full expression is an error, so "n 1" is refused. After an earlier
    // failure that first reason stands.
    if (out.root >= 0 && i_ < s_.size()) fail("unexpected '" + std::string(1, s_[i_]) + "'");
    if (!why_.empty()) why = why_;
    return why_.empty();
  }

 private:
  static constexpr int kMaxDepth = 64;  // brackets and ?: nest at most this deep

  void skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  // Moves past the token only when it matches whole, so a caller can try one token after another
  // from the same place.
  bool eat(std::string_view token) {
    skip();
    if (s_.substr(i_, token.size()) != token) return false;
    // "<" is not the start of "<=", nor "!" of "!=", nor "=" ... of "==".
    if (token.size() == 1 && i_ + 1 < s_.size() && s_[i_ + 1] == '=' && std::string_view("<>!=").find(token[0]) != std::string_view::npos)
      return false;
    i_ += token.size();
    return true;
  }
  // Keeps the first reason, since later ones tend to follow from it. The -1 it returns stands for
  // "no node".
  int fail(std::string why) {
    if (why_.empty()) why_ = std::move(why);
    return -1;
  }
  int node(Expression::Op op, int a = -1, int b = -1, int c = -1) {
    // Nothing is added after a failure, so a -1 from a failed operand never ends up in the tree.
    if (!why_.empty()) return -1;
    out_->nodes.push_back({op, 0, a, b, c});
    return static_cast<int>(out_->nodes.size()) - 1;
  }

  // Both branches are read as full conditionals, so chains group to the right: "a ? 0 : b ? 1 : 2"
  // is a ? 0 : (b ? 1 : 2).
  int conditional(int depth) {
    if (depth > kMaxDepth) return fail("nested too deep");
    const int test = binary(0, depth);
    if (!eat("?")) return test;
    const int yes = conditional(depth + 1);
    if (!eat(":")) return fail("'?' without ':'");
    const int no = conditional(depth + 1);
    return node(Expression::Op::If, test, yes, no);
  }

  // Levels from the loosest: ||, &&, == !=, < > <= >=, + -, * / %.
  int binary(int level, int depth) {
    // Adding or moving a row changes the precedence, as the row number is the level and a higher
    // level binds tighter.
    struct Token { std::string_view text; Expression::Op op; };
    static const std::vector<std::vector<Token>> kLevels = {
        {{"||", Expression::Op::Or}},
        {{"&&", Expression::Op::And}},
        {{"==", Expression::Op::Eq}, {"!=", Expression::Op::NotEq}},
        {{"<=", Expression::Op::LessEq}, {">=", Expression::Op::GreaterEq}, {"<", Expression::Op::Less},
         {">", Expression::Op::Greater}},
        {{"+", Expression::Op::Add}, {"-", Expression::Op::Sub}},
        {{"*", Expression::Op::Mul}, {"/", Expression::Op::Div}, {"%", Expression::Op::Mod}},
    };
    if (level == static_cast<int>(kLevels.size())) return unary(depth);
    int left = binary(level + 1, depth);
    // Each operator found wraps what was read so far as its left operand, so equal operators group
    // to the left: 10-3-2 is (10-3)-2 = 5.
    for (bool more = true; more && why_.empty();) {
      more = false;
      for (const Token& t : kLevels[static_cast<std::size_t>(level)])
        if (eat(t.text)) {
          left = node(t.op, left, binary(level + 1, depth));
          more = true;
          break;
        }
    }
    return left;
  }

  int unary(int depth) {
    if (depth > kMaxDepth) return fail("nested too deep");
    // A "!" applies to the next unary only, so "!n==1" means (!n)==1. It adds to the depth too,
    // which bounds a long run of them.
    if (eat("!")) return node(Expression::Op::Not, unary(depth + 1));
    if (eat("(")) {
      const int inner = conditional(depth + 1);
      if (!eat(")")) return fail("'(' without ')'");
      return inner;
    }
    skip();
    if (i_ < s_.size() && s_[i_] == 'n') {
      ++i_;
      return node(Expression::Op::Count);
    }
    if (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
      unsigned long long v = 0;
      // Digits after v reaches 1000000000 are consumed but not added, so the value cannot
      // overflow.
      for (; i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])); ++i_)
        v = v < 1000000000ULL ? v * 10 + static_cast<unsigned long long>(s_[i_] - '0') : v;
      const int at = node(Expression::Op::Number);
      // node() stores a value of 0, so the number is put in afterwards. After a failure there is
      // no node to fill.
      if (at >= 0) out_->nodes[static_cast<std::size_t>(at)].value = v;
      return at;
    }
    return fail(i_ < s_.size() ? "unexpected '" + std::string(1, s_[i_]) + "'" : "the expression ends early");
  }

  std::string_view s_;
  std::size_t i_ = 0;
  Expression* out_ = nullptr;
  std::string why_;
};

// The value after "key=" in a header such as "nplurals=2; plural=(n != 1);", up to its ';'.
std::string_view headerValue(std::string_view header, std::string_view key) {
  // Goes on past matches inside longer words. In "nplurals=2; plural=(n != 1);" the search for
  // "plural" first hits position 1, where the "n" before it rules it out, then finds the real key
  // at 12.
  for (std::size_t at = header.find(key); at != std::string_view::npos; at = header.find(key, at + 1)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(header[at - 1])) || header[at - 1] == '_')) continue;
    std::size_t i = at + key.size();
    while (i < header.size() && header[i] == ' ') ++i;
    if (i >= header.size() || header[i] != '=') continue;
    const std::size_t end = header.find(';', i + 1);
    return header.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
  }
  return {};
}

}  // namespace

// The constructor fills icu, which may stay null, and fromHeader() fills expression. decltype lets
// the field take whichever type this build's rulesFor() returns.
struct PluralRules::Rules {
  decltype(rulesFor(std::string())) icu;
  std::unique_ptr<Expression> expression;  // from a Plural-Forms header, instead of ICU
};

// Works on local values and touches out only once everything has parsed, so a failed call leaves
// the old rules in force.
bool PluralRules::fromHeader(std::string_view pluralForms, PluralRules& out, std::string& why) {
  const std::string_view count = headerValue(pluralForms, "nplurals");
  int forms = 0;
  for (char c : count) {
    if (c == ' ') continue;
    // Spaces are skipped and any other character that is no digit gives -1. "12" reaches 12 and is
    // refused below, and a digit after a value above 6 gives -1, so the number cannot grow without
    // limit. An empty value stays 0 and is refused as well.
    forms = std::isdigit(static_cast<unsigned char>(c)) && forms <= 6 ? forms * 10 + (c - '0') : -1;
    if (forms < 0) break;
  }
  if (forms < 1 || forms > 6) {
    why = "nplurals is not a number from 1 to 6";
    return false;
  }
  const std::string_view plural = headerValue(pluralForms, "plural");
  if (plural.empty()) {
    why = "no plural expression";
    return false;
  }
  auto rules = std::make_shared<Rules>();
  rules->expression = std::make_unique<Expression>();
  std::string bad;
  if (!ExpressionParser(plural).parse(*rules->expression, bad)) {
    why = "plural expression: " + bad;
    return false;
  }
  out.rules_ = std::move(rules);
  out.categories_.clear();
  // Only how many names there are matters here, since formFor() uses the expression's result as
  // the index.
  for (int i = 0; i < forms; ++i) out.categories_.push_back(std::to_string(i));
  return true;
}

PluralRules::PluralRules(const std::string& language) {
  auto rules = std::make_shared<Rules>();
  rules->icu = rulesFor(language);
  rules_ = rules;
  std::vector<std::string> seen;
  // For English the samples give "other" and "one", which kOrder then sorts to "one", "other". So
  // formCount() is 2, a count of 1 takes form 0 and a count of 5 takes form 1.
  for (int n = 0; n <= kSampled; ++n) {
    std::string c = select(rules_->icu.get(), n);
    if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(std::move(c));
  }
  for (const char* c : kOrder)
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) categories_.emplace_back(c);
  // Keeps formCount() at 1 or more, so formCount() - 1 is always a valid form.
  if (categories_.empty()) categories_.emplace_back("other");
}

int PluralRules::formFor(long long count) const {
  if (rules_->expression) {
    // A negative count takes the form of its size: -1 is treated like 1.
    const unsigned long long n = static_cast<unsigned long long>(count < 0 ? -count : count);
    const unsigned long long form = rules_->expression->eval(rules_->expression->root, n);
    // An expression can give more than nplurals allows. A result of 5 with three forms is cut to
    // 2, the last one.
    return static_cast<int>(std::min<unsigned long long>(form, static_cast<unsigned long long>(formCount() - 1)));
  }
  const std::string c = select(rules_->icu.get(), count < 0 ? -count : count);
  auto it = std::find(categories_.begin(), categories_.end(), c);
  if (it == categories_.end()) it = std::find(categories_.begin(), categories_.end(), "other");
  // Some languages have no "other" among the sampled categories, such as Russian with one, few and
  // many. The last form stands in for it.
  if (it == categories_.end()) return formCount() - 1;
  return static_cast<int>(it - categories_.begin());
}

}  // namespace eng::locale
