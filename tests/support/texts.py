"""The console texts as a UTF-8 console shows them, written out here and not taken from the
program's catalogue: a wrong text there must fail the tests."""
HELP_MOVE = '방향키 : 이동'
HELP_SPEED = '속도 조절 : 넘패드 +,- 키'
HELP_INERTIA = '관성 유무 조절 : 넘패드 1 : Off / 넘패드 2 : On '
HELP_RADIUS = '반지름의 조절 : pageup = +1 / pagedown = -1'
KEY_GUIDE = f'{HELP_MOVE}\n{HELP_SPEED}\n{HELP_INERTIA}\n{HELP_RADIUS}\n\n'

# The prompts, each with the blank after which the answer is typed.
ASK_POSITION = '점의 x,y좌표를 입력해주세요 : '
ASK_INERTIA = '관성 사용 유무를 선택해주세요[Y / N] (추후 넘패드의 1 / 2키를 눌러서 조절 가능합니다) : '
ASK_DOT_COUNT = '주위에 떠다닐 점의 갯수를 지정해 주세요(0~12개) : '
GUIDE_AND_PROMPTS = KEY_GUIDE + ASK_POSITION + ASK_INERTIA + ASK_DOT_COUNT

# The lines that correct an invalid x or y of the start position.
INVALID_X = '잘못된 x좌표 설정입니다.'
RESET_X = 'x좌표의 값을 0으로 설정합니다.'
X_CORRECTED = f'{INVALID_X}\n{RESET_X}\n'
Y_CORRECTED = '잘못된 y좌표 설정입니다.\ny좌표의 값을 0으로 설정합니다.\n'

END_OF_INPUT = '입력이 끝나 프로그램을 종료합니다.'
# The start of the line for video that does not start; SDL's reason follows.
VIDEO_INIT_FAILED = 'SDL 비디오를 시작하지 못했습니다: '
DISPLAY_LOST = '디스플레이와의 연결이 끊어져 프로그램을 종료합니다.'
