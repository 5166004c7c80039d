# The parts of the help page (Readme.htm.in) that speak of Linux: where the game keeps its
# files, the default temporary folder, the file manager and the screen reader Orca.
set(SOROBINA_HELP_FILE_MANAGER "ファイルマネージャ")
set(SOROBINA_HELP_DEFAULT_TEMP [=[自分だけのフォルダが入ります。
      <code>$XDG_RUNTIME_DIR</code>（自分のもので、ほかの人が入れないフォルダのとき）、それがなければゲームが作る
      <code>/tmp/sorobina-<var>ユーザー番号</var></code>（ほかの人が先にその名前を使っていれば
      <code>-1</code>～<code>-9</code> を付けた名前）です。
      どれも使えないときは知らせて、控えはゲームのファイルを置くフォルダに書きます。]=])
set(SOROBINA_HELP_FOLDERS [=[<p>インストールしたゲーム（Debian のパッケージや <code>cmake --install</code>）は、だれが起動しても、
ファイルを自分用のフォルダ <code>~/.local/share/Sorobina</code>
（<code>$XDG_DATA_HOME</code> があれば <code>$XDG_DATA_HOME/Sorobina</code>）に置きます。
このページの写し <code>Readme.htm</code> もそこに置かれ、新しい版を入れて起動すると新しくなります。
インストールせずに動かすゲームは、プログラムと同じフォルダに置きます（そこに書き込めなければ、上の自分用のフォルダです）。</p>
<p>記録を別のパソコンに移すときや控えを取るときは、<code>Sorobina.dat</code>、<code>Sorobina.ini</code>、
<code>Sorobina-history.csv</code> の三つを写してください。</p>
<p>ゲームを削除しても、このフォルダとファイルは残ります。いらなければフォルダごと消してください
（<code>rm -r ~/.local/share/Sorobina</code>）。</p>]=])
set(SOROBINA_HELP_SCREEN_READER [=[
<h2>画面読み上げ（Orca）で遊ぶ</h2>
<p>スクリーンリーダー Orca を使えば、画面を見ずにキーボードだけで遊べます。</p>
<ul>
  <li><b>使うキー</b>：答えはキーボードの上の段の数字と、区切りの <kbd>Space</kbd> などで打ち、<kbd>Enter</kbd> で確かめます。
      Orca のデスクトップ配列ではテンキーは Orca のもの（<kbd>KP_Enter</kbd> は「現在位置」、ほかは画面の読み上げ）なので、ゲームには届きません。
      ボタンは <kbd>Tab</kbd> で移り、<kbd>Enter</kbd> か <kbd>Space</kbd> で押します。</li>
  <li><b>聞こえること</b>：問題の画面と練習では、カウントダウン、問題、判定と得点、終わりとその結果、時計はいくつかの区切りだけ。
      打ったキーは Orca のキーエコーが読みます（ゲームは重ねて読みません）。
      「記録」では表の名前、リストに移ると今いる行。
      「成績」では、開くと見出し、範囲、グラフのまとめ（回数・最新・最高・20位）、遅いペア、件数、お知らせ。
      「範囲」を上下の矢印キーで変えるたびに、新しい範囲で読み直します。
      <kbd>Tab</kbd> でペアの表に移ると、矢印キーで進んだ組ごとに、組・問題・回数・中央値・誤答・覚えたかどうかを読みます。
      「設定」では、選んだ範囲を読みます。</li>
  <li><b>現在位置</b>（デスクトップ配列で <kbd>KP_Enter</kbd>、ラップトップ配列で <kbd>CapsLock</kbd>+<kbd>Enter</kbd>）：
      問題の画面では問題・打った答え・得点・時間を、「成績」では「範囲」の欄で数字の全部を、ペアの表では選んだ組を読み直します。</li>
</ul>
]=])
