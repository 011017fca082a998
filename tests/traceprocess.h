// Runs cycloid-trace as users do: with arguments, or from a bash command line with redirections.
#pragma once

#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace cycloid {

struct TTraceResult {
  int Status = -1;  ///< the exit status; -1 when the process did not exit normally
  std::string Out;
  std::string Err;
};

inline TTraceResult Finish(QProcess& process) {
  EXPECT_TRUE(process.waitForFinished(120'000));
  TTraceResult result;
  result.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.Out = process.readAllStandardOutput().toStdString();
  result.Err = process.readAllStandardError().toStdString();
  return result;
}

inline TTraceResult RunTrace(
    const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(CYCLOID_TRACE, arguments);
  return Finish(process);
}

/// Runs `script` with bash, the tool's path in $T.
inline TTraceResult RunTraceScript(const QString& script) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("T", CYCLOID_TRACE);
  process.setProcessEnvironment(environment);
  process.start("bash", {"-c", script});
  return Finish(process);
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

inline constexpr const char* TryHelp = "Try 'cycloid-trace --help' for more information.";

/// A usage error: one line naming the problem, then the pointer to --help.
inline void ExpectUsageError(const TTraceResult& r, const std::string& mentions) {
  EXPECT_EQ(r.Status, 2);
  EXPECT_TRUE(r.Out.empty());
  const std::vector<std::string> lines = Lines(r.Err);
  ASSERT_EQ(lines.size(), 2u) << r.Err;
  EXPECT_EQ(lines[0].rfind("cycloid-trace: ", 0), 0u) << r.Err;
  EXPECT_NE(lines[0].find(mentions), std::string::npos) << r.Err;
  EXPECT_EQ(lines[1], TryHelp);
}

}  // namespace cycloid
